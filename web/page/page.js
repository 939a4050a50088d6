// The page's behaviour: the form, the keyboard, the clipboard and printing. Every figure and every
// text about a calculation comes from the WebAssembly module, the window's own engine and reports.
"use strict";

// The browser's decimal separator, from its language.
function browserSeparator() {
  const decimal = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((part) => part.type === "decimal");
  return decimal && decimal.value === "," ? "," : ".";
}

(async () => {
  // The module compiles on another thread while the language's number format is looked up, the
  // slowest two steps of opening the page.
  const loading = TarnelModule();
  const languageSeparator = browserSeparator();
  const module = await loading;
  const call = (name, types, args) => module.ccall(name, "number", types, args);
  const json = (name, types, args) => JSON.parse(module.UTF8ToString(call(name, types, args)));
  const $ = (id) => document.getElementById(id);

  const texts = json("tarnel_form_texts", [], []);
  const entries = ["length", "width", "height", "netMass"].map($);
  const [lengthEntry, widthEntry, heightEntry] = entries;
  const stackEntry = $("stackCount");
  const storageTerm = $("storageTerm");
  const resultValues = [...document.querySelectorAll("#results dd")];
  const errorBox = $("error");
  const statusLine = $("status");
  const describedButtons = ["copy", "details", "print"].map($);
  const minimumStack = Number(stackEntry.getAttribute("aria-valuemin"));
  const maximumStack = Number(stackEntry.getAttribute("aria-valuemax"));

  // --- The form's texts, from the same table as the window's.
  for (const element of document.querySelectorAll("[data-text]")) {
    element.textContent = texts[element.dataset.text];
  }
  texts.storageTerms.forEach((text, index) => storageTerm.add(new Option(text, String(index))));
  storageTerm.value = "2"; // не оговорен
  texts.boardTypes.forEach((text, index) => {
    const label = document.createElement("label");
    const radio = Object.assign(document.createElement("input"), {
      type: "radio", name: "boardType", value: String(index), checked: index === 0,
    });
    label.append(radio, " " + text);
    $("boardTypes").append(label);
  });

  // --- The decimal separator: the browser's language, and the switch beside the results.
  let separator = languageSeparator;
  try {
    const kept = localStorage.getItem("tarnel.separator");
    if (kept === "," || kept === ".") separator = kept;
  } catch (error) { /* storage may be closed to file:// pages; the language decides then */ }
  const separatorCode = () => separator.charCodeAt(0);
  const separatorRadios = document.querySelectorAll("input[name=separator]");
  for (const radio of separatorRadios) {
    radio.checked = radio.value === separator;
    radio.addEventListener("change", () => {
      separator = radio.value;
      try { localStorage.setItem("tarnel.separator", separator); } catch (error) { /* as above */ }
      if (calculated) {
        showResults(json("tarnel_shown_results", ["number"], [separatorCode()]).results);
      }
      refreshSheet();
    });
  }

  // --- The stack count: a whole number from 0 to 100, else the count in use stays.
  let stackPosition = Number(stackEntry.value);
  let rejectedStack = "";
  const showStackPosition = () => {
    stackEntry.value = String(stackPosition);
    stackEntry.setAttribute("aria-valuenow", String(stackPosition));
  };
  const takeStackCount = () => {
    const typed = call("tarnel_read_stack_count", ["string"], [stackEntry.value]);
    const valid = typed >= minimumStack && typed <= maximumStack;
    if (valid && typed !== stackPosition) {
      stackPosition = typed;
      rejectedStack = "";
    }
    if (stackEntry.value !== String(stackPosition)) {
      if (!valid) rejectedStack = stackEntry.value;
      showStackPosition();
    }
    return stackPosition;
  };
  const stepStack = (steps) => {
    stackPosition = Math.min(maximumStack, Math.max(minimumStack, takeStackCount() + steps));
    rejectedStack = "";
    showStackPosition();
    markChanged();
  };
  stackEntry.addEventListener("change", takeStackCount);
  stackEntry.addEventListener("keydown", (event) => {
    if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      event.preventDefault();
      stepStack(event.key === "ArrowUp" ? 1 : -1);
    }
  });
  $("stackUp").addEventListener("click", () => stepStack(1));
  $("stackDown").addEventListener("click", () => stepStack(-1));

  // --- Calculating.
  let calculated = false;
  let outOfDate = false;
  const boardType = () => Number(document.querySelector("input[name=boardType]:checked").value);
  const showResults = (results) => results.forEach((text, index) => { resultValues[index].textContent = text; });
  const showError = (message) => { errorBox.textContent = message; };
  const calculate = () => {
    showError("");
    for (const entry of entries) entry.removeAttribute("aria-invalid");
    const stackCount = takeStackCount();
    const answer = json("tarnel_calculate",
      ["string", "string", "string", "string", "number", "number", "string", "number", "number"],
      [lengthEntry.value, widthEntry.value, heightEntry.value, entries[3].value, Number(storageTerm.value),
       stackCount, rejectedStack, boardType(), separatorCode()]);
    if (answer.errorField) {
      // Back to the entry that was not a number, ready to be typed over.
      const entry = $(answer.errorField);
      entry.setAttribute("aria-invalid", "true");
      showError(answer.error);
      entry.focus();
      entry.select();
      return;
    }
    rejectedStack = "";
    showResults(answer.results);
    calculated = true;
    outOfDate = false;
    $("results").classList.remove("stale");
    statusLine.textContent = answer.status;
    for (const button of describedButtons) button.disabled = !answer.described;
    refreshSheet();
    showError(answer.error);
  };
  const markChanged = () => {
    if (!calculated || outOfDate) return;
    outOfDate = true;
    $("results").classList.add("stale");
    statusLine.textContent = texts.inputsChanged;
    refreshSheet();
  };
  $("form").addEventListener("input", markChanged);
  $("form").addEventListener("change", (event) => { if (event.target !== stackEntry) markChanged(); });
  $("form").addEventListener("submit", (event) => { event.preventDefault(); calculate(); });

  document.addEventListener("keydown", (event) => {
    if ($("detailsDialog").open) return; // the dialog is modal: the form waits behind it
    const plain = !event.altKey && !event.metaKey;
    if (plain && ((event.key === "F9" && !event.ctrlKey) || (event.key === "Enter" && event.ctrlKey))) {
      event.preventDefault();
      calculate();
    } else if (plain && event.key === "Enter" && !event.ctrlKey && event.target.closest &&
               event.target.closest("#form") && event.target.matches("input, select")) {
      event.preventDefault(); // on the web Enter calculates from any field of the form
      calculate();
    } else if (plain && event.ctrlKey && event.shiftKey && event.code === "KeyV") {
      event.preventDefault();
      pasteBoxFromClipboard();
    } else if (plain && event.ctrlKey && !event.shiftKey && event.code === "KeyI" && !$("details").disabled) {
      event.preventDefault();
      showDetails();
    }
  });

  // --- A box pasted into Длина, Ширина or Высота fills all three; one number pastes as typed.
  const readBox = (text, intoEntry) =>
    json("tarnel_read_box", ["string", "number", "number"], [text, separatorCode(), intoEntry ? 1 : 0]);
  const showBox = (box) => {
    lengthEntry.value = box.length;
    widthEntry.value = box.width;
    heightEntry.value = box.height;
    markChanged();
  };
  for (const entry of [lengthEntry, widthEntry, heightEntry]) {
    entry.addEventListener("paste", (event) => {
      const box = readBox(event.clipboardData.getData("text/plain"), true);
      if (box.status === "three") {
        event.preventDefault();
        showBox(box);
      }
    });
  }
  const pasteBoxFromClipboard = async () => {
    let text;
    try {
      text = await navigator.clipboard.readText();
    } catch (error) {
      statusLine.textContent = "Браузер не дал прочитать буфер обмена: вставьте ящик прямо в поле «" +
        texts.length + "» (Ctrl+V), например «600х400х300».";
      lengthEntry.focus();
      return;
    }
    const box = readBox(text, false);
    if (box.status === "three") {
      showError("");
      showBox(box);
    } else if (box.status === "overflow") {
      showError(box.error);
    } else {
      statusLine.textContent = box.hint;
    }
  };
  $("pasteBox").addEventListener("click", pasteBoxFromClipboard);

  // --- Taking the last calculation out: copy, the details, the printed sheet.
  const today = () => {
    const now = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return `${two(now.getDate())}.${two(now.getMonth() + 1)}.${now.getFullYear()}`;
  };
  const describe = () =>
    json("tarnel_describe", ["number", "number", "string"], [outOfDate ? 1 : 0, separatorCode(), today()]);

  let copying = null;
  document.addEventListener("copy", (event) => {
    if (copying === null) return;
    event.clipboardData.setData("text/plain", copying.text);
    event.clipboardData.setData("text/html", copying.html);
    event.preventDefault();
  });
  $("copy").addEventListener("click", async () => {
    const description = describe();
    if (description === null) return;
    copying = description;
    let copied = false;
    try {
      copied = document.execCommand("copy");
    } finally {
      copying = null;
    }
    if (!copied && navigator.clipboard && window.ClipboardItem) {
      await navigator.clipboard.write([new ClipboardItem({
        "text/plain": new Blob([description.text], { type: "text/plain" }),
        "text/html": new Blob([description.html], { type: "text/html" }),
      })]);
    }
    const button = $("copy");
    button.textContent = "Скопировано";
    setTimeout(() => { button.textContent = "Копировать результаты"; }, 1500);
  });

  const showDetails = () => {
    const description = describe();
    if (description === null) return;
    const summary = $("detailsSummary");
    summary.replaceChildren();
    const lines = [
      ...description.inputs.map(([label, value]) => `${label}: ${value}`),
      ...description.reasoning,
      description.otherType,
      ...description.notes.map(([label, value]) => `${label}: ${value}`),
    ];
    for (const line of lines) summary.append(Object.assign(document.createElement("li"), { textContent: line }));
    const table = $("gradeTable");
    table.replaceChildren();
    const head = table.createTHead().insertRow();
    for (const title of description.header) {
      head.append(Object.assign(document.createElement("th"), { scope: "col", textContent: title }));
    }
    const body = table.createTBody();
    description.rows.forEach((row, index) => {
      const tr = body.insertRow();
      if (index === 0) tr.className = "required";
      if (row.chosen) tr.className = "chosen";
      row.cells.forEach((cell, column) => {
        const td = tr.insertCell();
        td.textContent = cell.text;
        if (cell.below) {
          td.className = "below";
          td.title = "Ниже требуемого";
          td.append(Object.assign(document.createElement("span"), {
            className: "visually-hidden", textContent: " (ниже требуемого)",
          }));
        }
        if (row.chosen && column === 0) {
          td.append(Object.assign(document.createElement("span"), {
            className: "visually-hidden", textContent: " (выбранная марка)",
          }));
        }
      });
    });
    $("detailsVerdict").textContent = description.verdict;
    $("detailsDialog").showModal();
  };
  $("details").addEventListener("click", showDetails);

  // The sheet always describes the last calculation, so that the browser's own Print prints it too.
  function refreshSheet() {
    const description = calculated ? describe() : null;
    // The module escapes every text of the sheet.
    $("sheet").innerHTML = description !== null ? description.sheet
      : "<p>Нет расчёта для печати: заполните поля и нажмите «" + texts.calculate + "».</p>";
  }
  refreshSheet();
  $("print").addEventListener("click", () => window.print());

  document.documentElement.dataset.ready = "true";
  window.tarnelReadyAt = performance.now();
})();
