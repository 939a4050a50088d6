// Opening the page: the form shown and taking typing while the module compiles, the last form kept
// across a reload (and whatever the browser's storage holds or refuses), and a link that opens the
// page filled in and calculated.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, closeBrowser, openPage, fillForm, setSeparator, shown, pageUrl } from "./browser.mjs";

const box = { length: "400", width: "300", height: "250", netMass: "3", storageTerm: 2, stackCount: 8, boardType: 0 };
const plainResults = ["381,1185", "31,251717", "2,2", "0,7", "4", "Т-21"];
const untouched = ["0", "0", "0", "0", "0", "-"];

let launched;
let browser;
before(async () => { launched = await launchBrowser(); browser = launched.browser; });
after(async () => { if (launched) await closeBrowser(launched); });

// What the form holds: the entries' texts, the choices' indices and the stack count's text.
const form = (page) => page.evaluate(() => ({
  entries: ["length", "width", "height", "netMass"].map((id) => document.getElementById(id).value),
  term: document.getElementById("storageTerm").selectedIndex,
  count: document.getElementById("stackCount").value,
  board: document.querySelector("input[name=boardType]:checked")?.value ?? null,
}));
const defaults = { entries: ["", "", "", "3"], term: 2, count: "8", board: "0" };
const address = (page) => page.evaluate(() => location.href);

// The module held back until the test lets it compile.
function holdModule() {
  const instantiate = WebAssembly.instantiate;
  let release;
  const released = new Promise((done) => { release = done; });
  window.releaseModule = release;
  WebAssembly.instantiate = (...args) => released.then(() => instantiate.apply(WebAssembly, args));
}

test("the form is shown and takes typing while the module compiles; what was asked meanwhile is done then", async () => {
  const { page, errors } = await openPage(browser, { language: "ru-RU", until: "labelled", beforeLoad: [holdModule] });
  const early = await page.evaluate(() => ({
    ready: document.documentElement.dataset.ready ?? null,
    visible: getComputedStyle(document.querySelector(".screen")).visibility,
    label: document.querySelector("label[for=length]").textContent,
    terms: document.getElementById("storageTerm").options.length,
  }));
  assert.deepEqual(early, { ready: null, visible: "visible", label: "Длина", terms: 3 });
  assert.deepEqual(await form(page), defaults);

  await page.browserContext().overridePermissions("file://", ["clipboard-read", "clipboard-sanitized-write"]);
  await page.evaluate(() => navigator.clipboard.writeText("Ящик 600х400х300 мм"));
  await page.focus("#length");
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyV", { commands: ["Paste"] });
  await page.keyboard.up("Control");
  await page.click("#netMass", { clickCount: 3 });
  await page.keyboard.type("5");
  await page.keyboard.press("Enter");
  assert.deepEqual((await shown(page)).results, untouched);

  await page.evaluate(() => window.releaseModule());
  await page.waitForSelector("html[data-ready=true]");
  const calculated = await shown(page);
  assert.deepEqual((await form(page)).entries, ["600", "400", "300", "5"]);
  // The same figures as the box typed into a page whose module was there.
  const { page: typed } = await openPage(browser, { language: "ru-RU" });
  await fillForm(typed, { ...box, length: "600", width: "400", height: "300", netMass: "5" });
  await typed.click("#calculate");
  assert.deepEqual(calculated.results, (await shown(typed)).results);
  assert.equal(await page.$eval("#results", (results) => results.classList.contains("stale")), false);
  assert.deepEqual(errors, []);
  await typed.close();
  await page.close();
});

test("the last entries and choices are kept across a reload, in the mark chosen since", async () => {
  const { page } = await openPage(browser, { language: "ru-RU" });
  await fillForm(page, { length: "385,5", width: "30O", height: "", netMass: "8,5", storageTerm: 0, stackCount: 12,
                         boardType: 1 });
  const filled = await form(page);
  assert.deepEqual(filled, { entries: ["385,5", "30O", "", "8,5"], term: 0, count: "12", board: "1" });
  await page.reload({ waitUntil: "load" });
  await page.waitForSelector("html[data-ready=true]");
  assert.deepEqual(await form(page), filled);
  // The other mark: the numbers rewritten, what is no number left as typed, and so kept.
  await setSeparator(page, ".");
  await page.reload({ waitUntil: "load" });
  await page.waitForSelector("html[data-ready=true]");
  assert.deepEqual(await form(page), { ...filled, entries: ["385.5", "30O", "", "8.5"] });
  await page.close();
});

// What the browser's storage may hold, or do, when the page opens.
const keptBefore = (form, separator) => {
  if (form !== null) localStorage.setItem("tarnel.form", form);
  if (separator !== null) localStorage.setItem("tarnel.separator", separator);
};
for (const [name, beforeLoad, expected] of [
  ["nothing kept", [keptBefore, null, null], defaults],
  ["not JSON", [keptBefore, "{\"values\":", null], defaults],
  ["JSON of another shape", [keptBefore, "[\"400\",\"300\"]", null], defaults],
  ["null", [keptBefore, "null", null], defaults],
  ["values of the wrong sort or too long", [keptBefore, JSON.stringify({
    separator: ";", values: { length: 400, width: "9".repeat(101), height: null, mass: { text: "3" }, term: 7, count: 12,
                              board: "1" },
  }), "x"], defaults],
  ["kept in the comma, the full stop chosen since", [keptBefore, JSON.stringify({
    separator: ",", values: { length: "385,5", mass: "8,5", term: 0, count: "12", board: 1 },
  }), "."], { entries: ["385.5", "", "", "8.5"], term: 0, count: "12", board: "1" }],
  ["storage closed", [() => {
    Object.defineProperty(window, "localStorage", { get() { throw new DOMException("closed", "SecurityError"); } });
  }], defaults],
  ["storage full", [() => {
    Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); };
  }], defaults],
]) {
  test(`the page opens and calculates, the browser's storage: ${name}`, async () => {
    const { page, errors } = await openPage(browser, { language: "ru-RU", beforeLoad });
    assert.deepEqual(await form(page), expected);
    await setSeparator(page, ",");
    await fillForm(page, box);
    await page.click("#calculate");
    assert.deepEqual((await shown(page)).results, plainResults);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

const link = `${pageUrl}?length=600&width=400&height=300&mass=12.5&term=0&count=10&board=1`;

test("a link opens the page filled in and calculated, in the reader's mark", async () => {
  const results = {};
  for (const [language, mark] of [["ru-RU", ","], ["en-US", "."]]) {
    const { page, errors, blocked } = await openPage(browser, { language, address: link });
    assert.deepEqual(await form(page), { entries: ["600", "400", "300", `12${mark}5`], term: 0, count: "10", board: "1" });
    const state = await shown(page);
    assert.equal(state.error, "");
    assert.equal(await page.$eval("#results", (element) => element.classList.contains("stale")), false);
    results[mark] = state.results;
    // Its address names the box shown until the form changes; a reload then shows the form kept.
    assert.equal(await address(page), link);
    await page.type("#length", "5");
    assert.equal(await address(page), pageUrl);
    await page.reload({ waitUntil: "load" });
    await page.waitForSelector("html[data-ready=true]");
    assert.equal((await form(page)).entries[0], "6005");
    assert.deepEqual([errors, blocked], [[], []]);
    await page.close();
  }
  assert.notDeepEqual(results[","], untouched);
  assert.deepEqual(results["."], results[","].map((text) => text.replace(",", ".")));
  // The box typed in: the same figures.
  const { page } = await openPage(browser, { language: "ru-RU" });
  await fillForm(page, { length: "600", width: "400", height: "300", netMass: "12,5", storageTerm: 0, stackCount: 10,
                         boardType: 1 });
  await page.click("#calculate");
  assert.deepEqual((await shown(page)).results, results[","]);
  await page.close();
  // A link with some fields: the others at their defaults.
  const { page: partial } = await openPage(browser, { language: "ru-RU",
                                                       address: `${pageUrl}?length=400&width=300&height=250` });
  assert.deepEqual((await shown(partial)).results, plainResults);
  await partial.close();
});

test("a link with a value the form cannot take is refused whole and never run", async () => {
  for (const [query, refused] of [
    ["length=<img src=x onerror=window.ran=1>&width=400&height=300", "length"],
    ["length=600&width=400&height=300&mass=12,5", "mass"],
    ["length=600&width=400&height=300&term=3", "term"],
    ["length=600&width=400&height=300&board=-1", "board"],
    ["length=600&width=400&height=300&count=101", "count"],
    ["length=600&width=400&height=300&count=1.5", "count"],
    ["length=600&length=700&width=400&height=300", "length"],
    ["length=600&width=&height=300", "width"],
    ["length=600&width=400&height=0x10", "height"],
    [`length=${"9".repeat(50)}&width=400&height=300`, "length"],
    ["length=600&width=400&height=300&mass=abc&term=0&board=2", "mass, board"],
  ]) {
    const { page, errors } = await openPage(browser, { language: "ru-RU", address: `${pageUrl}?${query}` });
    const state = await shown(page);
    assert.ok(state.status.startsWith(`Ссылка не открыта: ${refused} — `), `${query}: ${state.status}`);
    assert.deepEqual([state.results, await form(page)], [untouched, defaults], query);
    assert.deepEqual([await page.evaluate(() => window.ran ?? null), errors], [null, []], query);
    await page.close();
  }
  // Another site's fields in the address are none of the page's business.
  const { page } = await openPage(browser, { language: "ru-RU", address: `${pageUrl}?utm_source=mail` });
  assert.deepEqual([(await shown(page)).status, (await shown(page)).results], ["", untouched]);
  await page.close();
});

test("the box's name goes into Copy and the link, and a link brings it back, as typed", async () => {
  const { page } = await openPage(browser, { language: "ru-RU" });
  await fillForm(page, { length: "400", width: "300", height: "250", netMass: "3", storageTerm: 2, stackCount: 8,
                         boardType: 0 });
  await page.click("#calculate");
  await page.type("#boxName", "Короб «Север» & 12/3");
  await page.evaluate(() => {
    window.copied = null;
    window.addEventListener("copy", (event) => { window.copied = event.clipboardData.getData("text/plain"); });
  });
  await page.click("#copy");
  const copied = await page.evaluate(() => window.copied);
  assert.ok(copied.startsWith("Метод\tГОСТ 9142-90\nИзделие\tКороб «Север» & 12/3\nДлина, мм\t400\n"), copied);
  assert.equal(await page.$eval("#results", (element) => element.classList.contains("stale")), false);
  await page.click("#link");
  const made = await address(page);
  assert.ok(made.endsWith("&name=%D0%9A%D0%BE%D1%80%D0%BE%D0%B1+%C2%AB%D0%A1%D0%B5%D0%B2%D0%B5%D1%80%C2%BB+%26+12%2F3"), made);
  const { page: opened, errors } = await openPage(browser, { language: "ru-RU", address: made });
  await shown(opened);
  assert.equal(await opened.$eval("#boxName", (entry) => entry.value), "Короб «Север» & 12/3");
  assert.deepEqual(errors, []);
  await opened.close();
  // A name longer than the entry takes is refused with the link.
  const { page: long } = await openPage(browser, { language: "ru-RU",
                                                   address: `${pageUrl}?length=400&name=${"я".repeat(201)}` });
  assert.ok((await shown(long)).status.startsWith("Ссылка не открыта: name — "));
  await long.close();
  await page.close();
});

test("Ссылка на расчёт puts the form's link in the address and on the clipboard", async () => {
  const { page } = await openPage(browser, { language: "ru-RU" });
  await fillForm(page, { length: "385,50", width: "4e2", height: "300", netMass: "12,5", storageTerm: 0, stackCount: 10,
                         boardType: 1 });
  await page.click("#calculate");
  const calculated = (await shown(page)).results;
  await page.evaluate(() => {
    window.copied = null;
    window.addEventListener("copy", (event) => { window.copied = event.clipboardData.getData("text/plain"); });
  });
  await page.click("#link");
  // The numbers as the calculation read them, in the fewest digits.
  const made = `${pageUrl}?length=385.5&width=400&height=300&mass=12.5&term=0&count=10&board=1`;
  const said = await page.evaluate(() => ({
    copied: window.copied,
    status: document.getElementById("status").textContent,
    link: document.querySelector("#status a")?.href,
  }));
  assert.deepEqual(said, { copied: made, status: `Ссылка на расчёт скопирована и стоит в адресной строке: ${made}`,
                           link: made });
  assert.equal(await address(page), made);
  // Opened elsewhere, in the other mark: the same calculation.
  const { page: opened } = await openPage(browser, { language: "en-US", address: made });
  assert.deepEqual((await shown(opened)).results, calculated.map((text) => text.replace(",", ".")));
  await opened.close();

  // An entry that is no number makes no link.
  await fillForm(page, { length: "385,5", width: "4OO", height: "300", netMass: "12,5", storageTerm: 0, stackCount: 10,
                         boardType: 1 });
  await page.click("#link");
  assert.deepEqual([(await shown(page)).status, await page.evaluate(() => document.activeElement.id)],
                   ["Ссылка на расчёт не составлена: в поле «Ширина» нет числа для неё.", "width"]);
  await page.close();
});
