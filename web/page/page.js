// The page's behaviour: the form, the keyboard, the clipboard and printing. Every figure and every
// text about a calculation comes from the WebAssembly module, the window's own engine and reports.
"use strict";

// The languages of the standard's users (Russian, Ukrainian, Belarusian, Kazakh and their
// neighbours), who write the comma as the decimal mark and often keep an English browser: any of
// them in the browser's list of languages means the comma.
const commaLanguages = new Set(["ru", "uk", "be", "kk", "uz", "ky", "tg", "tk", "az", "hy", "ka"]);

// The browser's decimal separator, from its list of languages, else from its language's numbers.
function browserSeparator() {
  const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  if (languages.some((language) => commaLanguages.has(String(language).split("-")[0].toLowerCase()))) return ",";
  const decimal = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((part) => part.type === "decimal");
  return decimal && decimal.value === "," ? "," : ".";
}

(async () => {
  let module;
  let languageSeparator;
  try {
    // The module compiles on another thread while the language's number format is looked up, the
    // slowest two steps of opening the page. A browser without WebAssembly throws at once.
    const loading = TarnelModule();
    languageSeparator = browserSeparator();
    module = await loading;
  } catch (error) {
    // Without the module there is no calculator: say so rather than show an empty form.
    const failed = document.getElementById("failed");
    console.error(error);
    failed.textContent = "Модуль расчёта не загрузился в этом браузере. Откройте страницу в другом браузере " +
      "или воспользуйтесь программой tarnel.";
    failed.setAttribute("role", "alert");
    failed.hidden = false;
    return;
  }
  const call = (name, types, args) => module.ccall(name, "number", types, args);
  const json = (name, types, args) => JSON.parse(module.UTF8ToString(call(name, types, args)));
  // A text goes in as its UTF-8 bytes and their count: as a C string it would end at a NUL.
  const textTypes = ["array", "number"];
  const textArgs = (value) => {
    const bytes = new TextEncoder().encode(value);
    return [bytes, bytes.length];
  };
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

  // --- The form's texts, from the same table as the window's.
  for (const element of document.querySelectorAll("[data-text]")) {
    element.textContent = texts[element.dataset.text];
  }
  // The standard's number in the title is kept on one line: a narrow screen would break it at its
  // hyphen ("ГОСТ 9142-" / "90").
  const heading = document.querySelector("h1");
  heading.replaceChildren(...heading.textContent.split(/(ГОСТ [\d-]+)/).map((part, index) =>
    index % 2 ? Object.assign(document.createElement("span"), { className: "standard", textContent: part }) : part));
  texts.storageTerms.forEach((text, index) => storageTerm.add(new Option(text, String(index))));
  texts.boardTypes.forEach((text, index) => {
    const label = document.createElement("label");
    const radio = Object.assign(document.createElement("input"), {
      type: "radio", name: "boardType", value: String(index),
    });
    label.append(radio, " " + text);
    $("boardTypes").append(label);
  });

  // --- The calculator's session lives in the module; the page hands it every edit and shows what
  // it answers: the form, the results, whether they are out of date, and the status line.
  let view = null;
  let sheetKey = "";
  const show = (answer) => {
    view = answer;
    entries.forEach((entry, index) => {
      if (entry.value !== answer.entries[index]) entry.value = answer.entries[index];
    });
    if (storageTerm.value !== String(answer.storageTerm)) storageTerm.value = String(answer.storageTerm);
    // The defaults too come from the session, with its first answer.
    const board = document.querySelector(`input[name=boardType][value="${answer.boardType}"]`);
    if (board && !board.checked) board.checked = true;
    if (stackEntry.value !== answer.stackCount) stackEntry.value = answer.stackCount;
    stackEntry.setAttribute("aria-valuenow", answer.stackCount);
    // A count not taken: the field is marked and described by the status line that says so.
    if (answer.stackCountRefused) {
      stackEntry.setAttribute("aria-invalid", "true");
      stackEntry.setAttribute("aria-describedby", "status");
    } else {
      stackEntry.removeAttribute("aria-invalid");
      stackEntry.removeAttribute("aria-describedby");
    }
    answer.results.forEach((text, index) => {
      if (resultValues[index].textContent !== text) resultValues[index].textContent = text;
    });
    $("results").classList.toggle("stale", answer.outOfDate);
    statusLine.textContent = answer.status;
    for (const button of describedButtons) button.disabled = !answer.described;
    const key = `${answer.described}|${answer.outOfDate}|${answer.results.join("|")}`;
    if (key !== sheetKey) {
      sheetKey = key;
      refreshSheet();
    }
    return answer;
  };
  const edit = (name, types, args) => show(json(name, types, args));

  // --- The decimal separator: the browser's language, and the switch beside the results.
  let separator = languageSeparator;
  try {
    const kept = localStorage.getItem("tarnel.separator");
    if (kept === "," || kept === ".") separator = kept;
  } catch (error) { /* storage may be closed to file:// pages; the language decides then */ }
  const separatorRadios = document.querySelectorAll("input[name=separator]");
  for (const radio of separatorRadios) {
    radio.checked = radio.value === separator;
    radio.addEventListener("change", () => {
      separator = radio.value;
      try { localStorage.setItem("tarnel.separator", separator); } catch (error) { /* as above */ }
      sheetKey = "";
      edit("tarnel_set_separator", ["number"], [separator.charCodeAt(0)]);
    });
  }

  // --- Edits: each field tells the session as it changes; leaving a field changes nothing.
  entries.forEach((entry, index) => {
    entry.addEventListener("input", () => edit("tarnel_set_entry", ["number", ...textTypes], [index, ...textArgs(entry.value)]));
  });
  storageTerm.addEventListener("input", () =>
    edit("tarnel_set_storage_term", ["number"], [Number(storageTerm.value)]));
  $("boardTypes").addEventListener("change", (event) =>
    edit("tarnel_set_board_type", ["number"], [Number(event.target.value)]));
  // The stack count: a whole number from 0 to 100 when the field is left, else the count in use.
  stackEntry.setAttribute("aria-valuemin", String(texts.stackCountMinimum));
  stackEntry.setAttribute("aria-valuemax", String(texts.stackCountMaximum));
  stackEntry.addEventListener("input", () => edit("tarnel_set_stack_count_text", textTypes, textArgs(stackEntry.value)));
  stackEntry.addEventListener("change", () => edit("tarnel_finish_stack_count_edit", [], []));
  const stepStack = (steps) => edit("tarnel_step_stack_count", ["number"], [steps]);
  stackEntry.addEventListener("keydown", (event) => {
    if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      event.preventDefault();
      stepStack(event.key === "ArrowUp" ? 1 : -1);
    }
  });
  $("stackUp").addEventListener("click", () => stepStack(1));
  $("stackDown").addEventListener("click", () => stepStack(-1));

  // --- Calculating.
  // The message box's own place, under the results; an entry's error goes beside its entry.
  const errorHome = errorBox.nextElementSibling;
  // The Russian line that says what to change, then the calculator's own message.
  const showError = (line, message, entry = null) => {
    errorBox.replaceChildren(...[line, message].filter(Boolean).map((text) => {
      const part = document.createElement("p");
      part.textContent = text;
      return part;
    }));
    for (const each of entries) each.removeAttribute("aria-describedby");
    if (entry) {
      entry.setAttribute("aria-describedby", "error");
      (entry.closest("fieldset") ?? entry.closest(".field")).after(errorBox);
    } else if (errorBox.nextElementSibling !== errorHome) {
      errorHome.before(errorBox);
    }
  };
  const calculate = () => {
    showError("", "");
    for (const entry of entries) entry.removeAttribute("aria-invalid");
    sheetKey = ""; // a new calculation, even with the same figures
    const answer = edit("tarnel_calculate", [], []);
    if (answer.errorField) {
      // Back to the entry that was not a number, ready to be typed over, its message beside it.
      const entry = $(answer.errorField);
      showError(answer.errorLine, answer.error, entry);
      entry.setAttribute("aria-invalid", "true");
      entry.focus();
      entry.select();
      errorBox.scrollIntoView({ block: "nearest" });
      return;
    }
    showError(answer.errorLine, answer.error);
    if (!answer.error) {
      $("announce").textContent = texts.grade + ": " + answer.results[answer.results.length - 1];
    }
    // On a narrow screen the results are under the form: bring them into view, down to the grade,
    // when any of them is off the screen (after a tap on Расчет their title is often just in view).
    const title = $("resultsTitle").getBoundingClientRect();
    const grade = document.querySelector(".result.grade").getBoundingClientRect();
    if (title.top < 0 || grade.bottom > window.innerHeight) $("resultsTitle").scrollIntoView({ block: "start" });
  };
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
    } else if (plain && event.ctrlKey && event.shiftKey && event.code === "KeyC" && !$("copy").disabled) {
      event.preventDefault(); // the shortcut the copy button announces
      $("copy").click();
    } else if (plain && event.ctrlKey && !event.shiftKey && event.code === "KeyI" && !$("details").disabled) {
      event.preventDefault();
      showDetails();
    }
  });

  // --- A box pasted into Длина, Ширина or Высота fills the form; one number pastes as typed.
  const paste = (text, intoEntry) => {
    const answer = json("tarnel_paste", [...textTypes, "number"], [...textArgs(text), intoEntry ? 1 : 0]);
    // Pasted as typed: the entry's own paste goes on, and its input event tells the session.
    if (answer.paste === "typed") return answer.paste;
    show(answer);
    if (answer.paste === "hint") {
      statusLine.textContent = answer.message;
    } else if (answer.paste === "error") {
      showError(answer.message);
    } else if (answer.paste === "fill") {
      showError("");
    }
    return answer.paste;
  };
  for (const entry of [lengthEntry, widthEntry, heightEntry]) {
    entry.addEventListener("paste", (event) => {
      if (paste(event.clipboardData.getData("text/plain"), true) !== "typed") event.preventDefault();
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
    paste(text, false);
  };
  $("pasteBox").addEventListener("click", pasteBoxFromClipboard);

  // --- Taking the last calculation out: copy, the details, the printed sheet.
  const today = () => {
    const now = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return `${two(now.getDate())}.${two(now.getMonth() + 1)}.${now.getFullYear()}`;
  };
  const describe = () => json("tarnel_describe", ["string"], [today()]);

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
    $("announce").textContent = "Скопировано";
    setTimeout(() => { button.textContent = texts.copyResults; }, 1500);
  });

  const showDetails = () => {
    const description = describe();
    if (description === null) return;
    const summary = $("detailsSummary");
    summary.replaceChildren();
    const lines = description.summary;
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
        td.dataset.label = description.header[column]; // a phone shows each row as a card of labelled lines
        if (cell.below && cell.text.endsWith(" ↓")) {
          // The arrow is for the eye; a screen reader hears the words below instead.
          td.textContent = cell.text.slice(0, -2);
          const arrow = Object.assign(document.createElement("span"), { textContent: "↓" });
          arrow.setAttribute("aria-hidden", "true");
          td.append(" ", arrow);
        }
        if (cell.below) {
          td.className = "below";
          td.title = texts.belowRequirement;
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
    // It opens at its title, not scrolled to Закрыть, the first control the browser would focus.
    $("detailsTitle").focus();
    $("detailsDialog").scrollTop = 0;
  };
  $("details").addEventListener("click", showDetails);

  // The sheet always describes the last calculation, so that the browser's own Print prints it too.
  function refreshSheet() {
    const description = view !== null && view.described ? describe() : null;
    // The module escapes every text of the sheet.
    $("sheet").innerHTML = description !== null ? description.sheet
      : "<p>Нет расчёта для печати: заполните поля и нажмите «" + texts.calculate + "».</p>";
  }
  edit("tarnel_set_separator", ["number"], [separator.charCodeAt(0)]);
  $("print").addEventListener("click", () => window.print());

  document.documentElement.dataset.ready = "true";
  window.tarnelReadyAt = performance.now();
})();
