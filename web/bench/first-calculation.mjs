// How soon after opening the page a calculation can be made, in headless Chromium: from the start of
// the navigation to the calculator being ready (the module compiled and the form handed to it), and
// to the first results shown. A benchmark, not a test: it prints figures and checks nothing.
import { launchBrowser, closeBrowser, openPage, fillForm } from "../tests/browser.mjs";

const runs = Number(process.argv[2] ?? 20);
const launched = await launchBrowser();
const ready = [];
const firstResults = [];
try {
  for (let run = 0; run < runs; ++run) {
    const context = await launched.browser.createBrowserContext(); // nothing kept from the last run
    const { page } = await openPage(context);
    ready.push(await page.evaluate(() => window.tarnelReadyAt));
    await fillForm(page, { length: "400", width: "300", height: "250", netMass: "3", storageTerm: 2, stackCount: 8,
                           boardType: 0 });
    firstResults.push(await page.evaluate(() => {
      const start = performance.now();
      document.getElementById("calculate").click();
      return performance.now() - start;
    }));
    await context.close();
  }
} finally {
  await closeBrowser(launched);
}
const describe = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)} ms, 90th percentile ${at(0.9).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms`;
};
console.log(`${runs} openings of the page in headless Chromium`);
console.log(`  navigation start to ready:   ${describe(ready)}`);
console.log(`  the first calculation, click to results shown: ${describe(firstResults)}`);
