// The keyboard, the clipboard, the stack count, the details and copying, as a user meets them.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { launchBrowser, closeBrowser, openPage, fillForm, setSeparator, shown } from "./browser.mjs";

const box = { length: "400", width: "300", height: "250", netMass: "3", storageTerm: 2, stackCount: 8, boardType: 0 };
const plainResults = ["381,1185", "31,251717", "2,2", "0,7", "4", "Т-21"];

let launched;
let browser;
before(async () => { launched = await launchBrowser(); browser = launched.browser; });
after(async () => { if (launched) await closeBrowser(launched); });

async function freshPage() {
  const opened = await openPage(browser);
  await setSeparator(opened.page, ",");
  return opened;
}

test("the form starts as the window does", async () => {
  const { page, blocked } = await openPage(browser, { language: "ru-RU" });
  const form = await page.evaluate(() => ({
    entries: ["length", "width", "height", "netMass", "stackCount"].map((id) => document.getElementById(id).value),
    term: document.getElementById("storageTerm").selectedOptions[0].textContent,
    type: document.querySelector("input[name=boardType]:checked").parentElement.textContent.trim(),
    separator: document.querySelector("input[name=separator]:checked").value,
    results: [...document.querySelectorAll("#results dd")].map((dd) => dd.textContent),
    labels: [...document.querySelectorAll("label[for]")].map((label) => label.textContent),
    disabled: ["copy", "details", "print"].map((id) => document.getElementById(id).disabled),
  }));
  assert.deepEqual(form, {
    entries: ["", "", "", "3", "8"], term: "не оговорен", type: "Трехслойный", separator: ",",
    results: ["0", "0", "0", "0", "0", "-"],
    labels: ["Длина", "Ширина", "Высота", "Предельная масса нетто, кг.", "Срок хранения продукции",
             "Число ящиков в штабеле, шт", "Изделие", "Толщина картона, мм", "Поддон, мм", "Длина поддона, мм",
             "Ширина поддона, мм", "Высота поддона, мм", "Высота пакета с поддоном, мм", "Поддонов в штабеле, шт"],
    disabled: [true, true, true],
  });
  assert.deepEqual(blocked, []);
  await page.close();
  // One browser profile's pages, which share what the page keeps.
  const profile = await browser.createBrowserContext();
  const separatorFor = async (language) => {
    const opened = await openPage(profile, { language });
    const mark = await opened.page.$eval("input[name=separator]:checked", (radio) => radio.value);
    await opened.page.close();
    return mark;
  };
  // A Russian reader of an English browser writes the comma too; the choice made is kept.
  assert.deepEqual(
    [await separatorFor("en-US"), await separatorFor("en-US,en,ru"), await separatorFor("en-GB,uk-UA"),
     await separatorFor("de-DE")],
    [".", ",", ",", ","]);
  const chosen = await openPage(profile, { language: "en-US" });
  await setSeparator(chosen.page, ",");
  await chosen.page.close();
  assert.equal(await separatorFor("en-US"), ",");
  await profile.close();
});

test("По поддону… works the stack count out, draws the layer, and the link carries the pallet", async () => {
  const { page } = await freshPage();
  await fillForm(page, box);
  assert.equal(await page.$eval("#pallet", (group) => group.hidden), true);
  await page.click("#byPallet");
  assert.equal(await page.$eval("#byPallet", (button) => button.getAttribute("aria-expanded")), "true");
  await page.select("#palletChoice", "1"); // 1200 × 1000
  await page.evaluate(() => {
    const stacked = document.getElementById("palletsStacked");
    stacked.value = "2";
    stacked.dispatchEvent(new Event("input", { bubbles: true }));
  });
  await page.click("#fromPallet");
  await page.click("#calculate");
  const seen = await page.evaluate(() => ({
    count: document.getElementById("stackCount").value,
    length: document.getElementById("palletWidth").value,
    counts: document.getElementById("palletCounts").textContent,
    boxes: document.querySelectorAll("#layer svg rect").length,
    estimate: document.getElementById("estimate").textContent,
    status: document.getElementById("status").textContent,
  }));
  assert.deepEqual(seen, {
    count: "12", length: "1000", counts: "Ящиков в слое: 8 (блоками вдоль и поперёк); слоёв: 6; на поддоне: 48",
    boxes: 9, estimate: "Оценка по формуле Мак-Ки: прочность 966 Н, запас 1,61; наружные размеры 408 × 308 × 266 мм",
    status: "Число ящиков в штабеле по поддону: 12 (6 слоёв × 2 поддона); собственная масса верхних поддонов в " +
      "формуле ГОСТ 9142-90 не учтена.",
  });
  // The link opens the same calculation, the pallet's group open.
  await page.click("#link");
  const address = await page.evaluate(() => location.href);
  assert.ok(address.includes("fromPallet=1") && address.includes("palletWidth=1000") && address.includes("pallets=2"), address);
  await page.close();
  const linked = await openPage(browser, { address });
  assert.deepEqual(await linked.page.evaluate(() => ({
    count: document.getElementById("stackCount").value,
    open: !document.getElementById("pallet").hidden,
    boxes: document.querySelectorAll("#layer svg rect").length,
  })), { count: "12", open: true, boxes: 9 });
  // A count typed takes over from the pallet.
  await linked.page.evaluate(() => {
    const count = document.getElementById("stackCount");
    count.value = "9";
    count.dispatchEvent(new Event("input", { bubbles: true }));
  });
  assert.equal(await linked.page.$eval("#fromPallet", (box) => box.checked), false);
  await linked.page.close();
});

test("Enter in any entry, F9 and Ctrl+Enter calculate", async () => {
  const { page } = await freshPage();
  await fillForm(page, box);
  await page.focus("#height");
  await page.keyboard.press("Enter");
  assert.deepEqual((await shown(page)).results, plainResults);

  await fillForm(page, { ...box, boardType: 1 });
  await page.focus("input[name=boardType][value='1']");
  await page.keyboard.press("F9");
  assert.equal((await shown(page)).results[5], "П-31");

  await fillForm(page, { ...box, storageTerm: 0 });
  await page.focus("#storageTerm");
  await page.keyboard.down("Control");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Control");
  assert.deepEqual((await shown(page)).results.slice(0, 2), ["329,616", "27,028512"]);
  await page.close();
});

test("the stack count steps within 0-100, and a count it does not take is a notice", async () => {
  const { page } = await freshPage();
  await fillForm(page, box);
  await page.focus("#stackCount");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("ArrowUp");
  assert.equal(await page.$eval("#stackCount", (entry) => entry.value), "10");
  await page.click("#stackDown");
  assert.equal(await page.$eval("#stackCount", (entry) => entry.getAttribute("aria-valuenow")), "9");

  await page.$eval("#stackCount", (entry) => { entry.value = ""; });
  await page.type("#stackCount", "150");
  await page.keyboard.press("Enter");
  const state = await shown(page);
  assert.equal(state.status, "Число ящиков «150» не принято: допустимо от 0 до 100, использовано 9.");
  assert.equal(await page.$eval("#stackCount", (entry) => entry.value), "9");
  // The field is marked and described by the line that says why, until the form changes.
  const tie = () => page.$eval("#stackCount", (entry) =>
    [entry.getAttribute("aria-invalid"), entry.getAttribute("aria-describedby")]);
  assert.deepEqual(await tie(), ["true", "status"]);
  await page.type("#length", "1");
  assert.deepEqual(await tie(), [null, null]);
  await page.close();
});

// Puts text on Chromium's own clipboard, as another program's copy would.
async function copyToClipboard(page, text) {
  await page.browserContext().overridePermissions("file://", ["clipboard-read", "clipboard-sanitized-write"]);
  await page.evaluate((text) => navigator.clipboard.writeText(text), text);
}

async function pressPaste(page) {
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyV", { commands: ["Paste"] });
  await page.keyboard.up("Control");
}

test("a box pasted into Длина fills the three entries; one number pastes as typed", async () => {
  const { page } = await freshPage();
  const entries = () => page.evaluate(() => ["length", "width", "height"].map((id) => document.getElementById(id).value));
  await copyToClipboard(page, "Ящик 600х400х300 мм");
  await page.focus("#length");
  await pressPaste(page);
  assert.deepEqual(await entries(), ["600", "400", "300"]);
  await copyToClipboard(page, "0,6 x 0,45 x 0,3 м");
  await page.focus("#width");
  await pressPaste(page);
  assert.deepEqual(await entries(), ["600", "450", "300"]);
  await copyToClipboard(page, "250,5");
  await page.$eval("#height", (entry) => { entry.value = ""; entry.focus(); });
  await pressPaste(page);
  assert.deepEqual(await entries(), ["600", "450", "250,5"]);
  await page.close();
});

test("a pasted box with its mass fills the mass too, and the status line says what was filled", async () => {
  const { page } = await freshPage();
  await copyToClipboard(page, "Габариты: 1 200 x 800 x 600 мм, 12,5 кг");
  await page.focus("#length");
  await pressPaste(page);
  assert.deepEqual(await page.evaluate(() =>
    ["length", "width", "height", "netMass"].map((id) => document.getElementById(id).value)),
  ["1200", "800", "600", "12,5"]);
  assert.equal((await shown(page)).status, "Вставлено: 1200 × 800 × 600 мм, масса 12,5 кг.");
  // More than three loose numbers: refused, nothing changes.
  await copyToClipboard(page, "Ящик 3: 600 x 400, высота 300");
  await page.focus("#width");
  await pressPaste(page);
  assert.equal(await page.$eval("#width", (entry) => entry.value), "800");
  assert.match((await shown(page)).status, /^Для вставки размеров ящика/);
  await page.close();
});

test("leaving a field unedited keeps the results current, and the status line moves nothing", async () => {
  const { page } = await freshPage();
  const top = (id) => page.$eval(`#${id}`, (element) => element.getBoundingClientRect().top);
  const buttonsBefore = await top("details");
  await page.focus("#length");
  await page.keyboard.type("600");
  await page.keyboard.press("Tab");
  await page.keyboard.type("400");
  await page.keyboard.press("Tab");
  await page.keyboard.type("300");
  await page.keyboard.press("Tab");
  await page.keyboard.type("60"); // over 40 kg: past the table, so the status line has notices
  await page.keyboard.press("Enter");
  assert.notEqual((await shown(page)).status, "");
  assert.equal(await top("details"), buttonsBefore);
  await page.keyboard.press("Tab");
  await page.keyboard.press("Tab");
  assert.equal(await page.$eval("#results", (results) => results.classList.contains("stale")), false);
  // An edit and the edit undone: current again.
  await page.type("#netMass", "1");
  assert.equal(await page.$eval("#results", (results) => results.classList.contains("stale")), true);
  await page.focus("#netMass");
  await page.keyboard.press("Backspace");
  assert.equal(await page.$eval("#results", (results) => results.classList.contains("stale")), false);
  await page.click("#details");
  assert.equal(await page.$eval("#detailsDialog", (dialog) => dialog.open), true);
  assert.doesNotMatch(await page.$eval("#detailsSummary", (summary) => summary.textContent), /изменены/);
  await page.close();
});

test("Вставить ящик reads the clipboard where allowed, and otherwise says how to paste", async () => {
  const { page } = await freshPage();
  // Each press waits for what it shows: the clipboard is read asynchronously.
  const pressWith = async (clipboard, shows) => {
    await copyToClipboard(page, clipboard);
    await page.click("#pasteBox");
    await page.waitForFunction(shows);
  };
  await pressWith("ГОСТ 9142-90, ящик 380х290х210 мм", () => document.getElementById("height").value === "210");
  assert.deepEqual(await page.evaluate(() => ["length", "width", "height"].map((id) => document.getElementById(id).value)),
                   ["380", "290", "210"]);
  await pressWith("600 на 400", () => document.getElementById("status").textContent.startsWith("Для вставки"));
  assert.equal((await shown(page)).status,
               "Для вставки размеров ящика в буфере должен быть текст формата: длина х ширина х высота");
  await pressWith("1e999 x 1 x 1", () => (document.querySelector("#error p:last-child")?.textContent ?? "") !== "");
  assert.equal((await shown(page)).error, "Floating point overflow.");
  // Which number was not read, as the window says it.
  assert.equal((await shown(page)).errorLine, "Длина в тексте буфера обмена: число слишком велико; ящик не вставлен.");
  if (process.env.TARNEL_SCREENSHOTS) {
    mkdirSync(process.env.TARNEL_SCREENSHOTS, { recursive: true });
    for (const width of [1280, 360]) {
      await page.setViewport({ width, height: 900 });
      await page.screenshot({ path: `${process.env.TARNEL_SCREENSHOTS}/paste-overflow-${width}.png`, fullPage: true });
    }
  }
  // A browser that keeps the clipboard to itself.
  await page.evaluate(() => {
    navigator.clipboard.readText = () => Promise.reject(new DOMException("denied", "NotAllowedError"));
  });
  await page.click("#pasteBox");
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("вставьте ящик прямо"));
  assert.match((await shown(page)).status, /вставьте ящик прямо в поле «Длина» \(Ctrl\+V\)/);
  await page.close();
});

test("changed inputs mark the results out of date until the next calculation", async () => {
  const { page } = await freshPage();
  await fillForm(page, box);
  await page.click("#calculate");
  await page.type("#netMass", "0");
  const stale = await page.evaluate(() => ({
    stale: document.getElementById("results").classList.contains("stale"),
    status: document.getElementById("status").textContent,
    sheet: document.getElementById("sheet").textContent.includes("Исходные данные на странице изменены после этого расчёта."),
  }));
  assert.deepEqual(stale, { stale: true, status: "Исходные данные изменены — нажмите Расчет (F9).", sheet: true });
  await page.keyboard.press("F9");
  assert.equal(await page.$eval("#results", (results) => results.classList.contains("stale")), false);
  await page.close();
});

test("Копировать результаты puts text and HTML on the clipboard", async () => {
  const { page } = await freshPage();
  await fillForm(page, box);
  await page.click("#calculate");
  await page.evaluate(() => {
    window.copied = null;
    window.addEventListener("copy", (event) => {
      window.copied = { text: event.clipboardData.getData("text/plain"), html: event.clipboardData.getData("text/html") };
    });
  });
  await page.click("#copy");
  const copied = await page.evaluate(() => window.copied);
  assert.ok(copied.text.startsWith("Метод\tГОСТ 9142-90\nДлина, мм\t400\n"), copied.text);
  assert.ok(copied.text.includes("Усилие сопротивления сжатию ящика, Н\t381,1185\n"));
  assert.ok(copied.text.includes("Марка гофрокартона\tТ-21\n"));
  assert.ok(copied.text.endsWith("Запас прочности (оценка по формуле Мак-Ки)\t2,54\n"), copied.text);
  assert.ok(copied.html.startsWith("<table><tr><td>Метод</td><td>ГОСТ 9142-90</td></tr>"), copied.html);
  // The shortcut the button announces does the same, from anywhere on the page.
  await page.evaluate(() => { window.copied = null; });
  await page.focus("#height");
  await page.keyboard.down("Control");
  await page.keyboard.down("Shift");
  await page.keyboard.press("KeyC");
  await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
  assert.deepEqual(await page.evaluate(() => window.copied), copied);
  assert.equal(await page.$eval("#announce", (element) => element.textContent), "Скопировано");
  await page.close();
});

test("Обоснование марки shows the grade table in a dialog, and a fault offers no details", async () => {
  const { page } = await freshPage();
  await fillForm(page, box);
  await page.click("#calculate");
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyI");
  await page.keyboard.up("Control");
  const details = await page.evaluate(() => {
    const table = document.getElementById("gradeTable");
    return {
      open: document.getElementById("detailsDialog").open,
      name: table.getAttribute("aria-label"),
      header: [...table.tHead.rows[0].cells].map((cell) => cell.textContent),
      required: [...table.tBodies[0].rows[0].cells].map((cell) => cell.textContent),
      chosen: [...table.querySelectorAll("tr.chosen td:first-child")].map((cell) => cell.textContent),
      below: table.querySelectorAll("td.below").length,
      summary: document.getElementById("detailsSummary").textContent,
      verdict: document.getElementById("detailsVerdict").textContent,
    };
  });
  assert.equal(details.open, true);
  assert.equal(details.name, "Марки гофрокартона и требования");
  assert.deepEqual(details.header, ["Марка", "Продавливание (МПа)", "Разрыв по линии рилевки (кН/м)",
                                    "Торцевое сжатие (кН/м)", "Наибольшее число ящиков в штабеле",
                                    "Прочность (Н), оценка по формуле Мак-Ки"]);
  assert.deepEqual(details.required, ["Требуется", "0,7", "4", "2,2", "8", "381,1185"]);
  assert.deepEqual(details.chosen, ["Т-21 (выбранная марка)"]);
  assert.ok(details.summary.includes("Пятислойный картон: П-31"));
  assert.match(details.verdict, /^Марка — самая слабая марка выбранного типа/);
  await page.keyboard.press("Escape");
  assert.equal(await page.$eval("#detailsDialog", (dialog) => dialog.open), false);

  await fillForm(page, { ...box, length: "0", width: "0", height: "0" });
  await page.click("#calculate");
  const faulted = await shown(page);
  assert.equal(faulted.error, "Invalid floating point operation.");
  assert.equal(faulted.errorLine, "Длина и ширина равны нулю: коэффициент формы не определён.");
  assert.deepEqual(faulted.results.slice(2), ["-", "-", "-", "-"]);
  assert.deepEqual(await page.evaluate(() => ["copy", "details", "print"].map((id) => document.getElementById(id).disabled)),
                   [true, true, true]);
  await page.close();
});

test("switching the separator shows the same figures in the other format, the entries rewritten", async () => {
  const { page } = await freshPage();
  await fillForm(page, box);
  await page.click("#calculate");
  await setSeparator(page, ".");
  assert.deepEqual((await shown(page)).results, ["381.1185", "31.251717", "2.2", "0.7", "4", "Т-21"]);

  const entries = () => page.evaluate(() => ({
    entries: ["length", "width", "height", "netMass"].map((id) => document.getElementById(id).value),
    stale: document.getElementById("results").classList.contains("stale"),
  }));
  await fillForm(page, { ...box, length: "385.5", netMass: "8.5" });
  await page.click("#calculate");
  const calculated = await shown(page);
  await setSeparator(page, ",");
  assert.deepEqual(await entries(), { entries: ["385,5", "300", "250", "8,5"], stale: false });
  // Calculated again in the new mark: the same figures, no entry refused.
  await page.click("#calculate");
  const again = await shown(page);
  assert.deepEqual([again.error, again.results], ["", calculated.results.map((text) => text.replace(".", ","))]);
  await page.close();
});
