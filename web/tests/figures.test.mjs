// Every figure the page shows is the text tarnel-batch writes for the same box, in both decimal
// formats: the results, "-" for those not produced, the faults and the notices.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { launchBrowser, closeBrowser, openPage, fillForm, setSeparator, shown } from "./browser.mjs";

const batch = resolve(process.env.TARNEL_BATCH ?? "build/batch/tarnel-batch");
const fixture = resolve(process.env.TARNEL_SOURCE_DIR ?? ".", "batch/tests/fixtures/precision-edges.csv");

// name, length, width, height, net mass, storage term, stack count, board type; numbers with the
// full stop, as tarnel-batch reads them.
const ownRows = `name,length,width,height,net_mass,storage_term,stack_count,board_type
plain three-layer,400,300,250,3,2,8,0
five-layer short term,600,400,300,15,0,100,1
middle term,380.5,290.25,210,12.5,1,12,0
mass above the tables,500,400,400,55,2,5,0
force above the table,600,400,300,40,2,100,0
no grade of the type,1200,1000,900,80,0,100,0
no grade of either type,1500,1200,1200,90,0,100,1
zero dimensions,0,0,0,3,2,8,0
zero length,0,300,250,3,2,8,0
overflowing mass,400,300,250,1e308,2,8,0
no stack,400,300,250,3,2,0,1
negative mass,400,300,250,-2,2,8,0
exponents,6e2,4E2,3e+2,1.5e1,2,9,1
tiny box,0.001,0.002,0.0005,0.0001,2,1,0`;

const rows = (() => {
  const lines = [...ownRows.split("\n"), ...readFileSync(fixture, "utf8").trim().split("\n").slice(1)];
  return lines.slice(1).map((line) => {
    const [name, length, width, height, netMass, storageTerm, stackCount, boardType] = line.split(",");
    return { name, length, width, height, netMass, storageTerm, stackCount, boardType };
  }).filter((row) => Number(row.stackCount) <= 100); // the form takes 0-100
})();

// tarnel-batch's answers for every row: six results, the error and the notice.
function batchAnswers(decimalMark) {
  const input = ["length\twidth\theight\tnet_mass\tstorage_term\tstack_count\tboard_type",
    ...rows.map((r) => [r.length, r.width, r.height, r.netMass, r.storageTerm, r.stackCount, r.boardType].join("\t"))]
    .join("\n") + "\n";
  let output;
  try {
    output = execFileSync(batch, ["--separator", "tab", "--decimal-mark", decimalMark], { input, encoding: "utf8" });
  } catch (error) {
    output = error.stdout; // status 1: some rows failed, as some should
  }
  return output.trim().split(/\r?\n/).slice(1).map((line) => {
    const fields = line.split("\t");
    const [results, error, notice] = [fields.slice(7, 13), fields[13], fields[14] ?? ""];
    return { results, error, notice: notice.replace(/^"|"$/g, "") };
  });
}

let launched;
let browser;
before(async () => { launched = await launchBrowser(); browser = launched.browser; });
after(async () => { if (launched) await closeBrowser(launched); });

for (const separator of [",", "."]) {
  test(`the page's figures are tarnel-batch's, with "${separator}"`, async () => {
    const expected = batchAnswers(separator);
    assert.equal(expected.length, rows.length);
    const { page, blocked, errors } = await openPage(browser);
    await setSeparator(page, separator);
    let faults = 0;
    let dashes = 0;
    for (const [index, row] of rows.entries()) {
      const typed = (text) => text.replace(".", separator);
      await fillForm(page, { ...row, length: typed(row.length), width: typed(row.width), height: typed(row.height),
                             netMass: typed(row.netMass) });
      await page.click("#calculate");
      const got = await shown(page);
      const want = expected[index];
      // Results not produced read "-" on the page and are empty in the batch's columns.
      const wantResults = want.results.map((text) => text.replace(/^"|"$/g, "") || "-");
      assert.deepEqual(got.results, wantResults, row.name);
      assert.equal(got.error, want.error ? `${want.error}.` : "", row.name);
      assert.ok(got.status.startsWith(want.notice), `${row.name}: "${got.status}" against "${want.notice}"`);
      faults += want.error ? 1 : 0;
      dashes += got.results.includes("-") ? 1 : 0;
    }
    assert.ok(faults >= 2 && dashes >= 2, "the table holds faults and results not produced");
    assert.deepEqual(blocked, []);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test("an entry that is not a number: a Russian line naming it and the English message in the alert, the entry focused and selected", async () => {
  const { page } = await openPage(browser);
  await setSeparator(page, ",");
  await fillForm(page, { length: "400", width: "30O", height: "250", netMass: "3", storageTerm: 2, stackCount: 8,
                         boardType: 0 });
  await page.click("#calculate");
  const state = await page.evaluate(() => ({
    alert: [...document.querySelectorAll("[role=alert] p")].map((part) => part.textContent),
    focused: document.activeElement.id,
    selected: [document.activeElement.selectionStart, document.activeElement.selectionEnd],
    invalid: document.getElementById("width").getAttribute("aria-invalid"),
  }));
  assert.deepEqual(state, { alert: ["Ширина: введите число миллиметров, например 400 или 400,5.",
                                    "'30O' is not a valid floating point value."], focused: "width", selected: [0, 3],
                            invalid: "true" });
  // The full stop is no decimal mark where the comma is.
  await fillForm(page, { length: "400", width: "300", height: "250", netMass: "3.5", storageTerm: 2, stackCount: 8,
                         boardType: 0 });
  await page.click("#calculate");
  assert.deepEqual(await shown(page).then(({ error, errorLine }) => ({ error, errorLine })),
                   { error: "'3.5' is not a valid floating point value.",
                     errorLine: "Масса нетто: введите число килограммов, например 12 или 12,5." });
  // A NUL inside a number is part of its text, not its end: "4␀0␀0" is refused, not read as 4.
  await fillForm(page, { length: "4\u00000\u00000", width: "300", height: "250", netMass: "3", storageTerm: 2,
                         stackCount: 8, boardType: 0 });
  await page.click("#calculate");
  const nul = await shown(page);
  assert.equal(nul.error, "'4\\00\\00' is not a valid floating point value."); // NUL shown as \0
  assert.deepEqual(nul.results, ["0", "0", "0", "0", "0", "-"]);
  await page.close();
});
