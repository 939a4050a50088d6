// Debian's Chromium, headless, opening the built page from its file and refusing every other
// request: the page must need nothing from any server.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

export const pagePath = resolve(process.env.TARNEL_PAGE ?? "build-web/web/tarnel.html");
export const pageUrl = pathToFileURL(pagePath).href;

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), "tarnel-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    // No sandbox as root (CI); no background services, whose requests this machine's closed network
    // refuses.
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage", "--lang=ru-RU"],
  });
  return { browser, profile };
}

export async function closeBrowser({ browser, profile }) {
  await browser.close();
  rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
}

// A page with the calculator open and ready (or, `until: "labelled"`, with its form shown, the
// module perhaps still compiling), at `address` (the page's own by default); `blocked` collects
// every request other than the file. Given the browser, the page opens in a context of its own,
// with nothing kept from another page; given a context, beside that context's other pages.
export async function openPage(browser, { width = 1280, height = 900, touch = false, language, address = pageUrl,
                                          until = "ready", beforeLoad } = {}) {
  const context = typeof browser.createBrowserContext === "function" ? await browser.createBrowserContext() : browser;
  const page = await context.newPage();
  if (context !== browser) page.once("close", () => context.close().catch(() => {}));
  const blocked = [];
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") errors.push(message.text());
  });
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    if (request.url().split("?")[0] === pageUrl || request.url().startsWith("data:")) { // a data: address is no server
      request.continue();
    } else {
      blocked.push(request.url());
      request.abort();
    }
  });
  if (language) {
    // One language, or the browser's list of them ("en-US,ru"), the first being its language.
    await page.evaluateOnNewDocument((list) => {
      const languages = list.split(",");
      Object.defineProperty(navigator, "language", { get: () => languages[0] });
      Object.defineProperty(navigator, "languages", { get: () => Object.freeze([...languages]) });
    }, language);
  }
  // A script run before the page's own, with its arguments: [script, ...arguments].
  if (beforeLoad) await page.evaluateOnNewDocument(...beforeLoad);
  await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
  await page.goto(address, { waitUntil: "load" });
  await page.waitForSelector(until === "ready" ? "html[data-ready=true]" : "html[data-labelled=true]", { timeout: 10000 });
  return { page, blocked, errors };
}

// Fills the form as a user leaves it: the entries' texts, the choices, the stack count.
export async function fillForm(page, row) {
  await page.evaluate((row) => {
    const set = (id, value) => {
      const element = document.getElementById(id);
      element.value = value;
      element.dispatchEvent(new Event("input", { bubbles: true }));
    };
    set("length", row.length);
    set("width", row.width);
    set("height", row.height);
    set("netMass", row.netMass);
    set("storageTerm", String(row.storageTerm));
    set("stackCount", String(row.stackCount));
    document.querySelector(`input[name=boardType][value="${row.boardType}"]`).click();
  }, row);
}

export async function setSeparator(page, separator) {
  await page.click(`input[name=separator][value="${separator}"]`);
}

// What the page shows: the six results, the alert (the calculator's message and the Russian line
// above it) and the status line.
export async function shown(page) {
  return page.evaluate(() => ({
    results: [...document.querySelectorAll("#results dd")].map((dd) => dd.textContent),
    error: document.querySelector("#error p:last-child")?.textContent ?? "",
    errorLine: document.querySelector("#error p:first-child:not(:last-child)")?.textContent ?? "",
    status: document.getElementById("status").textContent,
  }));
}
