// How soon the page shows its form and takes typing, under a 4× CPU throttle (a slow phone or an
// old office computer), against a static page of the same size: the page's own markup as it
// stands once ready, its scripts kept in place as inert text. A benchmark: it prints figures and
// checks nothing.
//   first paint: the first contentful paint
//   ready: the form usable for typing (the static page: its document parsed)
//   calculator: the module compiled and the form's entries handed to it (the page only)
import { mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { launchBrowser, closeBrowser, pagePath, pageUrl } from "../tests/browser.mjs";

const runs = Number(process.argv[2] ?? 10);
const throttle = 4;

// One opening in a fresh context, so that nothing is cached or kept from the last one.
async function open(browser, url, readyScript) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 900 });
    await page.emulateCPUThrottling(throttle);
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(readyScript, { timeout: 20000 });
    // The paint entry is queued after the frame it describes.
    await page.waitForFunction(() => performance.getEntriesByName("first-contentful-paint").length > 0);
    return await page.evaluate(() => ({
      firstPaint: performance.getEntriesByName("first-contentful-paint")[0].startTime,
      ready: window.tarnelFormReadyAt ?? window.tarnelReadyAt ??
        performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd,
      calculator: window.tarnelFormReadyAt === undefined ? null : window.tarnelReadyAt,
    }));
  } finally {
    await context.close();
  }
}

// The static page: what the page's document holds once ready, its scripts turned to plain text so
// that the browser still reads every byte but runs none, and as long as the page's file (the page
// drops the module's text once it has run it).
async function writeStaticPage(browser, folder) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(pageUrl, { waitUntil: "load" });
  await page.waitForSelector("html[data-ready=true]");
  let html = await page.evaluate(() => {
    for (const script of document.scripts) script.type = "text/plain";
    return "<!DOCTYPE html>\n" + document.documentElement.outerHTML;
  });
  await context.close();
  const missing = statSync(pagePath).size - Buffer.byteLength(html);
  if (missing > 0) {
    const filler = `<script type="text/plain">${"x".repeat(Math.max(0, missing - 36))}</script>`;
    html = html.replace("</body>", `${filler}</body>`);
  }
  const file = join(folder, "static.html");
  writeFileSync(file, html);
  return { url: pathToFileURL(file).href, size: Buffer.byteLength(html) };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const launched = await launchBrowser();
// Beside the page, so that both open from the same disk as file:// addresses.
const folder = mkdtempSync(join(dirname(pagePath), "bench-"));
try {
  const still = await writeStaticPage(launched.browser, folder);
  const figures = { page: [], still: [] };
  // Taken in turns, so that a busy moment of the machine falls on both.
  for (let run = 0; run < runs; ++run) {
    figures.page.push(await open(launched.browser, pageUrl, () => document.documentElement.dataset.ready === "true"));
    figures.still.push(await open(launched.browser, still.url, () => document.readyState === "complete"));
  }
  const of = (list, key) => median(list.map((run) => run[key]));
  const [pagePaint, stillPaint] = [of(figures.page, "firstPaint"), of(figures.still, "firstPaint")];
  const [pageReady, stillReady] = [of(figures.page, "ready"), of(figures.still, "ready")];
  console.log(`${runs} openings of each under a ${throttle}× CPU throttle (medians); the static page ${still.size} bytes`);
  console.log(`  first paint: the page ${pagePaint.toFixed(0)} ms, static ${stillPaint.toFixed(0)} ms ` +
              `(${(pagePaint / stillPaint).toFixed(2)} times)`);
  console.log(`  ready:       the page ${pageReady.toFixed(0)} ms, static ${stillReady.toFixed(0)} ms ` +
              `(${(pageReady / stillReady).toFixed(2)} times)`);
  if (figures.page.every((run) => run.calculator !== null)) {
    console.log(`  the calculator ready: ${of(figures.page, "calculator").toFixed(0)} ms`);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
  await closeBrowser(launched);
}
