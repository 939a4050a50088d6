// The page's size, its layout at 1280 px, 360 px and 200 % zoom, its labels and contrast, and the
// printed sheet on one A4 page.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { launchBrowser, closeBrowser, openPage, fillForm, setSeparator, pagePath, pageUrl } from "./browser.mjs";

const screenshots = resolve(process.env.TARNEL_SCREENSHOTS ?? "build-web/screenshots");
const box = { length: "400", width: "300", height: "250", netMass: "3", storageTerm: 2, stackCount: 8, boardType: 0 };
// Five-layer, both tables' notices and the other type's line: the longest sheet.
const longest = { length: "600", width: "400", height: "300", netMass: "55", storageTerm: 0, stackCount: 100,
                  boardType: 1 };

let launched;
let browser;
before(async () => {
  launched = await launchBrowser();
  browser = launched.browser;
  mkdirSync(screenshots, { recursive: true });
});
after(async () => { if (launched) await closeBrowser(launched); });

test("one file under 400 kB", () => {
  assert.ok(statSync(pagePath).size < 400 * 1024, `${statSync(pagePath).size} bytes`);
});

for (const { name, width, scale } of [
  { name: "1280", width: 1280, scale: 1 },
  { name: "360", width: 360, scale: 1 },
  { name: "zoom-200", width: 640, scale: 2 }, // a 1280 px window at 200 %
]) {
  test(`laid out at ${name} without sideways scrolling`, async () => {
    const { page, blocked } = await openPage(browser, { width, height: 900 });
    await page.setViewport({ width, height: 900, deviceScaleFactor: scale });
    await setSeparator(page, ",");
    await fillForm(page, longest);
    await page.click("#calculate");
    await page.click("#byPallet"); // the pallet group open, its layer drawn
    await page.click("#fromPallet");
    await page.click("#calculate");
    await page.click("#link"); // the longest status line: the link, unbroken
    const layout = await page.evaluate(() => {
      const top = (selector) => document.querySelector(selector).getBoundingClientRect().top;
      const standard = document.querySelector("h1 .standard");
      return {
        overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        resultsBelowForm: top(".results") > top("#calculate"),
        title: document.querySelector("h1").textContent,
        standardLines: standard ? standard.getClientRects().length : 0,
      };
    });
    assert.equal(layout.overflow, 0);
    // The standard's number is never broken at its hyphen.
    assert.equal(layout.title, "Определение характеристик гофрокартона по ГОСТ 9142-90");
    assert.equal(layout.standardLines, 1);
    assert.equal(layout.resultsBelowForm, width < 768, "one column on narrow screens, two on wide ones");
    await page.screenshot({ path: join(screenshots, `page-${name}.png`), fullPage: true });
    if (name === "1280") {
      await page.click("#details");
      await page.screenshot({ path: join(screenshots, "details-1280.png") });
    }
    assert.deepEqual(blocked, []);
    await page.close();
  });
}

// What a user sees after each step must be on the screen: on a phone the results after Enter, and
// an entry's error beside the entry and the grade table within the width; the details at their
// title, not scrolled to Закрыть.
test("on a phone Enter shows the results, an error stands beside its entry, and the grade table fits", async () => {
  const { page } = await openPage(browser, { width: 360, height: 740, touch: true });
  const inView = (selector) => page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return box.top >= -1 && box.bottom <= window.innerHeight + 1; // a pixel of rounding either way
  });
  // Enter in an entry, and a tap on Расчет, whose results' title is then just in view.
  for (const [name, calculate] of [
    ["Enter", async () => { await page.focus("#height"); await page.keyboard.press("Enter"); }],
    ["a tap", () => page.tap("#calculate")],
  ]) {
    await page.evaluate(() => window.scrollTo(0, 0));
    await fillForm(page, box);
    await calculate();
    assert.deepEqual([await inView("#resultsTitle"), await inView(".result.grade")], [true, true], name);
  }

  await page.evaluate(() => window.scrollTo(0, 0));
  await fillForm(page, { ...box, netMass: "3 кг" });
  await page.focus("#height");
  await page.keyboard.press("Enter");
  const error = await page.evaluate(() => ({
    after: document.getElementById("error").previousElementSibling.querySelector("#netMass") !== null,
    describedBy: document.getElementById("netMass").getAttribute("aria-describedby"),
  }));
  assert.deepEqual(error, { after: true, describedBy: "error" });
  assert.equal(await inView("#error"), true);

  // The grade table's five columns would be wider than the phone: its rows become cards that fit.
  await fillForm(page, box);
  await page.click("#calculate");
  await page.click("#details");
  const fit = await page.evaluate(() => {
    const dialog = document.getElementById("detailsDialog");
    return { table: document.getElementById("gradeTable").getBoundingClientRect().width <= dialog.clientWidth,
             scrolls: dialog.scrollWidth > dialog.clientWidth,
             labelled: getComputedStyle(document.querySelector("#gradeTable td:nth-child(2)"), "::before").content };
  });
  assert.deepEqual(fit, { table: true, scrolls: false, labelled: '"Продавливание (МПа)"' });
  await page.close();
});

test("Обоснование марки opens at its title", async () => {
  const { page } = await openPage(browser, { width: 1280, height: 800 });
  await fillForm(page, longest);
  await page.click("#calculate");
  await page.click("#details");
  const opened = await page.evaluate(() => ({
    focused: document.activeElement.id,
    titleInView: document.getElementById("detailsTitle").getBoundingClientRect().top >= 0,
    scrolled: document.getElementById("detailsDialog").scrollTop,
    // A cell below its requirement is heard once, in words: its arrow is hidden from screen readers.
    below: [...document.querySelectorAll("#gradeTable td.below")].map((cell) =>
      [cell.textContent, cell.querySelector("[aria-hidden=true]")?.textContent]),
  }));
  const { below, ...view } = opened;
  assert.deepEqual(view, { focused: "detailsTitle", titleInView: true, scrolled: 0 });
  const texts = below.map(([text]) => text);
  for (const text of ["5 ↓ (ниже требуемого)", "6 ↓ (ниже требуемого)", "6 (предел таблицы) ↓ (ниже требуемого)"]) {
    assert.ok(texts.includes(text), text);
  }
  assert.ok(below.every(([text, arrow]) => arrow === "↓" && text.endsWith(" ↓ (ниже требуемого)")));
  await page.close();
});

test("without JavaScript, or when the module fails, the page says why instead of an empty form", async () => {
  const noScript = await browser.newPage();
  await noScript.setJavaScriptEnabled(false);
  await noScript.goto(pageUrl, { waitUntil: "load" });
  assert.match(await noScript.evaluate(() => document.body.innerText.trim()), /^Определение характеристик .*нужен JavaScript/s);
  await noScript.close();

  for (const [name, breakWebAssembly] of [
    ["instantiation fails", () => { WebAssembly.instantiate = () => Promise.reject(new Error("no WebAssembly here")); }],
    ["no WebAssembly at all", () => { delete window.WebAssembly; }],
  ]) {
    const failing = await browser.newPage();
    await failing.evaluateOnNewDocument(breakWebAssembly);
    await failing.goto(pageUrl, { waitUntil: "load" });
    await failing.waitForSelector("#failed:not([hidden])", { timeout: 10000 });
    assert.match(await failing.evaluate(() => document.body.innerText.trim()), /^Модуль расчёта не загрузился/, name);
    await failing.close();
  }
});

test("every control is labelled, a calculation announces its grade, and the texts meet AA contrast", async () => {
  const { page } = await openPage(browser);
  // The status line is in the accessibility tree while still empty: a live region that appears
  // with its first text is not announced.
  const status = await page.accessibility.snapshot({ root: await page.$("#status"), interestingOnly: false });
  assert.deepEqual([status?.role, status?.name, status?.live], ["status", "", "polite"]);
  await fillForm(page, box);
  await page.click("#calculate");
  await page.type("#netMass", "1"); // the out-of-date grey must still be readable
  const report = await page.evaluate(() => {
    const unlabelled = [...document.querySelectorAll("input, select, button")]
      .filter((control) => !(control.labels?.length || control.getAttribute("aria-label") || control.textContent.trim()))
      .map((control) => control.outerHTML);
    const channels = (colour) => colour.match(/[\d.]+/g).slice(0, 3).map(Number);
    const luminance = (colour) => {
      const [r, g, b] = channels(colour).map((c) => c / 255).map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const background = (element) => {
      for (let e = element; e; e = e.parentElement) {
        const colour = getComputedStyle(e).backgroundColor;
        if (!colour.endsWith(", 0)") && colour !== "transparent") return colour;
      }
      return "rgb(255, 255, 255)";
    };
    const contrast = (element) => {
      const [a, b] = [luminance(getComputedStyle(element).color), luminance(background(element))];
      return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    };
    const lowContrast = [...document.querySelectorAll("h1, p, label, legend, dt, dd, button, .error, .status, footer")]
      .filter((element) => element.textContent.trim() && contrast(element) < 4.5)
      .map((element) => `${element.tagName}#${element.id}: ${contrast(element).toFixed(2)}`);
    const announce = document.getElementById("announce");
    return { unlabelled, lowContrast, live: announce.getAttribute("aria-live"), announced: announce.textContent,
             resultsLive: document.getElementById("results").getAttribute("aria-live") };
  });
  assert.deepEqual(report, { unlabelled: [], lowContrast: [], live: "polite", announced: "Марка гофрокартона: Т-21",
                             resultsLive: null });
  await page.close();
});

test("the printed sheet is one A4 page with the figures", async () => {
  const folder = mkdtempSync(join(tmpdir(), "tarnel-sheet-"));
  try {
    for (const [name, row, figures] of [
      ["plain", box, ["381,1185", "31,251717", "Т-21", "Дата расчёта"]],
      ["longest", longest, ["П-33", "Замечание", "Трёхслойный картон"]],
    ]) {
      const { page } = await openPage(browser);
      await setSeparator(page, ",");
      await fillForm(page, row);
      await page.click("#calculate");
      const pdf = join(folder, `${name}.pdf`);
      writeFileSync(pdf, await page.pdf({ format: "A4", printBackground: true, preferCSSPageSize: true }));
      const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
      assert.match(info, /^Pages:\s+1$/m, `${name}: ${info}`);
      const text = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" });
      for (const figure of ["Расчёт характеристик гофрокартона по ГОСТ 9142-90", ...figures]) {
        assert.ok(text.includes(figure), `${name}: ${figure} missing from\n${text}`);
      }
      assert.ok(!text.includes("Копировать результаты"), "the form is not printed");
      if (name === "longest") {
        execFileSync("pdftoppm", ["-png", "-r", "60", "-singlefile", pdf, join(screenshots, "sheet-longest")]);
      }
      await page.close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
