// The page's behaviour: the form, the keyboard, the clipboard, the link and printing. Every figure
// and every text about a calculation comes from the WebAssembly module, the window's own engine and
// reports.
"use strict";

// The languages of the standard's users (Russian, Ukrainian, Belarusian, Kazakh and their
// neighbours), who write the comma as the decimal mark and often keep an English browser: any of
// them in the browser's list of languages means the comma.
const commaLanguages = new Set(["ru", "uk", "be", "kk", "uz", "ky", "tg", "tk", "az", "hy", "ka"]);

// The comma where the browser's list of languages holds one of those, else nothing.
function languagesSeparator() {
  const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  return languages.some((language) => commaLanguages.has(String(language).split("-")[0].toLowerCase())) ? "," : null;
}

// The decimal mark of the browser's language's numbers. Slow the first time (tens of milliseconds
// on a slow computer, the number formats being loaded): looked up only once the form is shown.
function numberFormatSeparator() {
  const decimal = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((part) => part.type === "decimal");
  return decimal && decimal.value === "," ? "," : ".";
}

// Storage may be closed (a file:// page in some browsers, a private window) or full: the page then
// keeps nothing, and works as before.
const storage = {
  read(key) {
    try { return localStorage.getItem(key); } catch (error) { return null; }
  },
  write(key, value) {
    try { localStorage.setItem(key, value); } catch (error) { /* kept nowhere, then */ }
  },
};

(() => {
  const $ = (id) => document.getElementById(id);
  // Without the module there is no calculator: say so rather than show a form that cannot calculate.
  const fail = (error) => {
    console.error(error);
    const failed = $("failed");
    failed.textContent = "Модуль расчёта не загрузился в этом браузере. Откройте страницу в другом браузере " +
      "или воспользуйтесь программой tarnel.";
    failed.setAttribute("role", "alert");
    failed.hidden = false;
    document.querySelector(".screen").hidden = true;
  };
  if (typeof WebAssembly !== "object") {
    fail(new Error("no WebAssembly in this browser"));
    return;
  }

  // The form's texts and its first state, as the calculator's session gives them, written into the
  // page when it was built: the form is shown and takes typing before the module has compiled.
  const { start, ...texts } = JSON.parse($("texts").textContent);
  const entries = ["length", "width", "height", "netMass"].map($);
  const [lengthEntry, widthEntry, heightEntry] = entries;
  const stackEntry = $("stackCount");
  const storageTerm = $("storageTerm");
  const resultValues = [...document.querySelectorAll("#results dd")];
  const errorBox = $("error");
  const statusLine = $("status");
  const describedButtons = ["copy", "details", "print"].map($);
  // The pallet group, in the order of the session's pallet entries.
  const palletEntries = ["boardThickness", "palletLength", "palletWidth", "palletHeight", "loadHeight",
    "palletsStacked"].map($);
  const palletChoice = $("palletChoice");
  const fromPallet = $("fromPallet");
  const nameEntry = $("boxName");
  const palletGroup = $("pallet");

  // --- The form's texts, from the same table as the window's.
  for (const element of document.querySelectorAll("[data-text]")) {
    element.textContent = texts[element.dataset.text];
  }
  for (const element of document.querySelectorAll("[data-label]")) {
    element.setAttribute("aria-label", texts[element.dataset.label]);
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
  texts.pallets.forEach((text, index) => palletChoice.add(new Option(text, String(index))));
  const openPallet = (open) => {
    palletGroup.hidden = !open;
    $("byPallet").setAttribute("aria-expanded", String(open));
  };
  $("byPallet").addEventListener("click", () => openPallet(palletGroup.hidden));
  stackEntry.setAttribute("aria-valuemin", String(texts.stackCountMinimum));
  stackEntry.setAttribute("aria-valuemax", String(texts.stackCountMaximum));

  // --- The calculator: the module, compiled once the form is on the screen. Until then the form
  // takes typing and choices; the commands given meanwhile wait for it.
  let module = null;
  const waiting = [];
  const whenCalculator = (action) => (module ? action() : waiting.push(action));
  const call = (name, types, args) => module.ccall(name, "number", types, args);
  const json = (name, types, args) => JSON.parse(module.UTF8ToString(call(name, types, args)));
  // A text goes in as its UTF-8 bytes and their count: as a C string it would end at a NUL.
  const textTypes = ["array", "number"];
  const textArgs = (value) => {
    const bytes = new TextEncoder().encode(value);
    return [bytes, bytes.length];
  };

  // --- The calculator's session lives in the module; the page hands it every edit and shows what
  // it answers: the form, the results, whether they are out of date, and the status line.
  let view = null;
  let sheetKey = "";
  // The page's own line (about a link) in place of the session's, until the next edit.
  let notice = null;
  let keeping = false;
  const show = (answer) => {
    view = answer;
    entries.forEach((entry, index) => {
      if (entry.value !== answer.entries[index]) entry.value = answer.entries[index];
    });
    if (storageTerm.value !== String(answer.storageTerm)) storageTerm.value = String(answer.storageTerm);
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
    palletEntries.forEach((entry, index) => {
      if (entry.value !== answer.pallet.entries[index]) entry.value = answer.pallet.entries[index];
    });
    palletEntries[0].placeholder = answer.pallet.thickness;
    if (palletChoice.value !== String(answer.pallet.choice)) palletChoice.value = String(answer.pallet.choice);
    fromPallet.checked = answer.pallet.fromPallet; // a count typed clears it
    if (nameEntry.value !== answer.name) nameEntry.value = answer.name;
    if (answer.pallet.fromPallet && palletGroup.hidden) openPallet(true);
    // The estimate and the layer, beside the results and stale with them. The module writes the
    // picture from numbers alone.
    $("estimate").textContent = answer.estimate ? answer.estimate.line : "";
    $("palletCounts").textContent = answer.estimate ? answer.estimate.counts : "";
    const svg = answer.estimate ? answer.estimate.svg : "";
    if ($("layer").innerHTML !== svg) $("layer").innerHTML = svg;
    $("layer").hidden = svg === "";
    for (const id of ["estimate", "palletCounts", "layer"]) $(id).classList.toggle("stale", answer.outOfDate);
    if (notice) {
      statusLine.replaceChildren(notice.text);
      if (notice.link) statusLine.append(Object.assign(document.createElement("a"), { href: notice.link, textContent: notice.link }));
    } else {
      statusLine.textContent = answer.status;
    }
    for (const button of describedButtons) button.disabled = !answer.described;
    const key = `${answer.described}|${answer.outOfDate}|${answer.results.join("|")}`;
    if (key !== sheetKey) {
      sheetKey = key;
      refreshSheet();
    }
    if (keeping) keepForm();
    return answer;
  };
  const say = (text, link = "") => {
    notice = { text, link };
    show(view);
  };
  // The user's edits and commands: the page's own line gives way to the session's.
  const edit = (name, types, args) => {
    notice = null;
    return show(json(name, types, args));
  };

  // --- The decimal separator: the one chosen on this page before, else the browser's languages,
  // else (only once the form is shown) its language's numbers; the switch beside the results.
  const chosenSeparator = storage.read("tarnel.separator");
  let separator = chosenSeparator === "," || chosenSeparator === "." ? chosenSeparator : languagesSeparator();
  const separatorRadios = document.querySelectorAll("input[name=separator]");
  // The mark the entries are written in until the session has them: a kept form's own.
  let entriesMark = null;

  // --- The form's fields as a link and the kept form name them, one line a field: its name, its
  // control, and its kind, which says what a link may hold for it and how the control shows it.
  const linkNumber = /^-?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d{1,3})?$/;
  const whole = /^\d{1,3}$/;
  const choices = (control) => (control.matches("select") ? control.options : control.querySelectorAll("input"));
  const kinds = {
    // An entry: a number written with the full stop in a link, in the page's mark in the entry.
    number: {
      get: (control) => control.value,
      set: (control, text) => { control.value = text; },
      fromLink: (value) => (value.length <= 40 && linkNumber.test(value) ? value.replace(".", separator) : null),
      // The session's reading of the entry, in the shortest digits that read back the same.
      toLink: (control) => json("tarnel_link_number", textTypes, textArgs(control.value)),
    },
    // A list or a group of radio buttons: its choice's index.
    choice: {
      get: (control) => [...choices(control)].findIndex((choice) => choice.selected ?? choice.checked),
      set: (control, index) => {
        const choice = choices(control)[index];
        if (control.matches("select")) choice.selected = true;
        else choice.checked = true;
      },
      fromLink: (value, control) => (whole.test(value) && Number(value) < choices(control).length ? Number(value) : null),
      toLink: (control) => String(kinds.choice.get(control)),
    },
    // An entry that may stay empty (the board's own thickness then): left out of a link.
    optionalNumber: {
      get: (control) => control.value,
      set: (control, text) => { control.value = text; },
      fromLink: (value) => kinds.number.fromLink(value),
      toLink: (control) => (control.value.trim() === "" ? "" : kinds.number.toLink(control)),
    },
    // The pallet's figures: in a link only when the stack count comes from them.
    palletNumber: {
      get: (control) => control.value,
      set: (control, text) => { control.value = text; },
      fromLink: (value) => kinds.number.fromLink(value),
      toLink: (control) => (fromPallet.checked ? kinds.number.toLink(control) : ""),
    },
    palletCount: {
      get: (control) => control.value,
      set: (control, text) => { control.value = text; },
      fromLink: (value) => (whole.test(value) && Number(value) >= 1 ? String(Number(value)) : null),
      toLink: (control) => (fromPallet.checked ? kinds.palletCount.fromLink(control.value.trim()) : ""),
    },
    // A free text (the box's name): as typed; left out of a link when empty.
    text: {
      get: (control) => control.value,
      set: (control, text) => { control.value = text; },
      fromLink: (value, control) => (value.length <= control.maxLength ? value : null),
      toLink: (control) => control.value,
    },
    // A check box: "1" when checked; left out of a link when not.
    flag: {
      get: (control) => (control.checked ? "1" : ""),
      set: (control, text) => { control.checked = text === "1"; },
      fromLink: (value) => (value === "1" || value === "0" ? value : null),
      toLink: (control) => (control.checked ? "1" : ""),
    },
    // The stack count: a whole number in its range.
    count: {
      get: (control) => control.value,
      set: (control, text) => { control.value = text; },
      fromLink: (value) => (whole.test(value) && Number(value) >= texts.stackCountMinimum &&
        Number(value) <= texts.stackCountMaximum ? String(Number(value)) : null),
      toLink: (control) => kinds.count.fromLink(control.value.trim()),
    },
  };
  const fields = [
    { name: "length", control: lengthEntry, kind: kinds.number },
    { name: "width", control: widthEntry, kind: kinds.number },
    { name: "height", control: heightEntry, kind: kinds.number },
    { name: "mass", control: $("netMass"), kind: kinds.number },
    { name: "term", control: storageTerm, kind: kinds.choice },
    { name: "count", control: stackEntry, kind: kinds.count },
    { name: "board", control: $("boardTypes"), kind: kinds.choice },
    { name: "thickness", control: palletEntries[0], kind: kinds.optionalNumber },
    { name: "fromPallet", control: fromPallet, kind: kinds.flag },
    { name: "palletLength", control: palletEntries[1], kind: kinds.palletNumber },
    { name: "palletWidth", control: palletEntries[2], kind: kinds.palletNumber },
    { name: "palletHeight", control: palletEntries[3], kind: kinds.palletNumber },
    { name: "loadHeight", control: palletEntries[4], kind: kinds.palletNumber },
    { name: "pallets", control: palletEntries[5], kind: kinds.palletCount },
    { name: "name", control: nameEntry, kind: kinds.text },
  ];
  const fieldLabel = (field) => (field.control.labels?.[0] ?? field.control.closest("fieldset").querySelector("legend"))
    .textContent;

  // --- The last form, kept in the browser: the texts as typed, in the mark they were typed in, and
  // the choices' indices. What is kept there is read with suspicion: a value of the wrong sort, too
  // long, or a choice not offered, leaves its field at the default.
  const formKey = "tarnel.form";
  function keepForm() {
    const values = {};
    for (const field of fields) values[field.name] = field.kind.get(field.control);
    storage.write(formKey, JSON.stringify({ separator: module ? separator : entriesMark ?? separator, values }));
  }
  const showKeptForm = () => {
    let kept = null;
    try {
      kept = JSON.parse(storage.read(formKey));
    } catch (error) { /* not JSON: nothing kept */ }
    if (!kept || typeof kept !== "object" || !kept.values || typeof kept.values !== "object") return;
    if (kept.separator === "," || kept.separator === ".") entriesMark = kept.separator;
    for (const field of fields) {
      const value = kept.values[field.name];
      if (field.kind === kinds.choice) {
        if (Number.isInteger(value) && value >= 0 && value < choices(field.control).length) field.kind.set(field.control, value);
      } else if (typeof value === "string" && value.length <= (field.kind === kinds.text ? field.control.maxLength : 100)) {
        field.kind.set(field.control, value);
      }
    }
  };

  // --- A link: the page's address with the fields ("?length=600&width=400&height=300&mass=12.5
  // &term=0&count=10&board=1"), which opens the page filled in and calculated. Every value is
  // checked before any is used, and is only ever a field's text or a choice's index; a link with a
  // value the form cannot take is refused whole, and the status line says so.
  const linkOf = (search) => {
    const given = new URLSearchParams(search);
    if (!fields.some((field) => given.has(field.name))) return null;
    const values = new Map();
    const refused = [];
    for (const field of fields) {
      const all = given.getAll(field.name);
      if (all.length === 0) continue;
      if (all.length === 1 && field.kind.fromLink(all[0], field.control) !== null) values.set(field, all[0]);
      else refused.push(field.name);
    }
    return { values, refused };
  };
  // The address without a link's fields: once the form is edited it no longer shows the link's box,
  // and a reload then shows the form as kept.
  let addressIsLink = false;
  const addressWithoutLink = () => {
    const address = new URL(location.href);
    for (const field of fields) address.searchParams.delete(field.name);
    return address.href;
  };
  const formEdited = () => {
    if (!addressIsLink) return;
    addressIsLink = false;
    history.replaceState(history.state, "", addressWithoutLink());
  };
  const linkToForm = () => {
    const link = new URL(addressWithoutLink());
    for (const field of fields) {
      const value = field.kind.toLink(field.control);
      if (value === null) {
        say(`Ссылка на расчёт не составлена: в поле «${fieldLabel(field)}» нет числа для неё.`);
        field.control.focus();
        return;
      }
      if (value !== "") link.searchParams.set(field.name, value);
    }
    history.replaceState(history.state, "", link.href);
    addressIsLink = true;
    const copied = copyText({ text: link.href });
    say(copied ? "Ссылка на расчёт скопирована и стоит в адресной строке: " : "Ссылка на расчёт стоит в адресной строке: ",
        link.href);
    $("announce").textContent = copied ? "Ссылка скопирована" : "Ссылка в адресной строке";
  };
  $("link").addEventListener("click", () => whenCalculator(linkToForm));

  // --- The form as it opens: the session's first state; over it the link's box (its numbers
  // written in the page's mark, once that is known), else the last form kept.
  show(start);
  const link = linkOf(location.search);
  const opening = link !== null && link.refused.length === 0;
  if (!opening) {
    showKeptForm();
    if (link) {
      notice = { text: `Ссылка не открыта: ${link.refused.join(", ")} — не значения формы (числа пишутся с точкой, ` +
        "term и board — номера вариантов с нуля). Форма — как в прошлый раз." };
      show(view);
    }
  }
  keeping = true;
  const separatorKnown = () => {
    for (const radio of separatorRadios) radio.checked = radio.value === separator;
    entriesMark ??= separator;
    if (opening) {
      for (const [field, value] of link.values) field.kind.set(field.control, field.kind.fromLink(value, field.control));
      addressIsLink = true;
      whenCalculator(() => calculate());
    }
  };
  if (separator) separatorKnown();
  for (const radio of separatorRadios) {
    radio.addEventListener("change", () => {
      const first = separator === null;
      separator = radio.value;
      storage.write("tarnel.separator", separator);
      if (first) separatorKnown();
      sheetKey = "";
      if (module) edit("tarnel_set_separator", ["number"], [separator.charCodeAt(0)]);
    });
  }

  // --- Edits: each field tells the session as it changes; leaving a field changes nothing. Until
  // the module is there the fields keep what is typed, and it is handed over whole.
  const live = (action) => { if (module) action(); };
  // Any change of the form, seen before the field's own handler.
  $("form").addEventListener("input", formEdited, true);
  $("form").addEventListener("input", () => { if (!module) keepForm(); });
  entries.forEach((entry, index) => {
    entry.addEventListener("input", () =>
      live(() => edit("tarnel_set_entry", ["number", ...textTypes], [index, ...textArgs(entry.value)])));
  });
  storageTerm.addEventListener("input", () =>
    live(() => edit("tarnel_set_storage_term", ["number"], [Number(storageTerm.value)])));
  $("boardTypes").addEventListener("change", (event) =>
    live(() => edit("tarnel_set_board_type", ["number"], [Number(event.target.value)])));
  palletEntries.forEach((entry, index) => {
    entry.addEventListener("input", () =>
      live(() => edit("tarnel_set_pallet_entry", ["number", ...textTypes], [index, ...textArgs(entry.value)])));
  });
  palletChoice.addEventListener("input", () =>
    live(() => edit("tarnel_set_pallet_choice", ["number"], [Number(palletChoice.value)])));
  fromPallet.addEventListener("change", () =>
    live(() => edit("tarnel_set_stack_from_pallet", ["number"], [fromPallet.checked ? 1 : 0])));
  nameEntry.addEventListener("input", () =>
    live(() => edit("tarnel_set_name", textTypes, textArgs(nameEntry.value))));
  // The stack count: a whole number from 0 to 100 when the field is left, else the count in use.
  stackEntry.addEventListener("input", () =>
    live(() => edit("tarnel_set_stack_count_text", textTypes, textArgs(stackEntry.value))));
  stackEntry.addEventListener("change", () => live(() => edit("tarnel_finish_stack_count_edit", [], [])));
  const stepStack = (steps) => whenCalculator(() => {
    formEdited();
    edit("tarnel_step_stack_count", ["number"], [steps]);
  });
  stackEntry.addEventListener("keydown", (event) => {
    if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      event.preventDefault();
      stepStack(event.key === "ArrowUp" ? 1 : -1);
    }
  });
  $("stackUp").addEventListener("click", () => stepStack(1));
  $("stackDown").addEventListener("click", () => stepStack(-1));

  // What the form holds, handed to the session once the module is there: the entries in the mark
  // they were written in, then the page's mark, into which the session rewrites them.
  const tellSession = () => {
    call("tarnel_set_separator", ["number"], [(entriesMark ?? separator).charCodeAt(0)]);
    entries.forEach((entry, index) =>
      call("tarnel_set_entry", ["number", ...textTypes], [index, ...textArgs(entry.value)]));
    call("tarnel_set_storage_term", ["number"], [Number(storageTerm.value)]);
    call("tarnel_set_board_type", ["number"], [kinds.choice.get($("boardTypes"))]);
    call("tarnel_set_stack_count_text", textTypes, textArgs(stackEntry.value));
    if (document.activeElement !== stackEntry) call("tarnel_finish_stack_count_edit", [], []);
    // The list first: a listed pallet writes its size, which the entries then give as they hold it.
    call("tarnel_set_pallet_choice", ["number"], [Number(palletChoice.value)]);
    palletEntries.forEach((entry, index) =>
      call("tarnel_set_pallet_entry", ["number", ...textTypes], [index, ...textArgs(entry.value)]));
    call("tarnel_set_stack_from_pallet", ["number"], [fromPallet.checked ? 1 : 0]);
    call("tarnel_set_name", textTypes, textArgs(nameEntry.value));
    show(json("tarnel_set_separator", ["number"], [separator.charCodeAt(0)]));
  };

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
    for (const each of [...entries, ...palletEntries]) each.removeAttribute("aria-describedby");
    if (entry) {
      entry.setAttribute("aria-describedby", "error");
      (entry.closest("fieldset") ?? entry.closest(".field")).after(errorBox);
    } else if (errorBox.nextElementSibling !== errorHome) {
      errorHome.before(errorBox);
    }
  };
  const calculate = () => {
    showError("", "");
    for (const entry of [...entries, ...palletEntries]) entry.removeAttribute("aria-invalid");
    sheetKey = ""; // a new calculation, even with the same figures
    const answer = edit("tarnel_calculate", [], []);
    if (answer.errorField) {
      // Back to the entry that was not a number, ready to be typed over, its message beside it.
      const entry = $(answer.errorField);
      if (palletEntries.includes(entry)) openPallet(true);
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
  $("form").addEventListener("submit", (event) => { event.preventDefault(); whenCalculator(calculate); });

  document.addEventListener("keydown", (event) => {
    if ($("detailsDialog").open) return; // the dialog is modal: the form waits behind it
    const plain = !event.altKey && !event.metaKey;
    if (plain && ((event.key === "F9" && !event.ctrlKey) || (event.key === "Enter" && event.ctrlKey))) {
      event.preventDefault();
      whenCalculator(calculate);
    } else if (plain && event.key === "Enter" && !event.ctrlKey && event.target.closest &&
               event.target.closest("#form") && event.target.matches("input, select")) {
      event.preventDefault(); // on the web Enter calculates from any field of the form
      whenCalculator(calculate);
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
      showError(answer.errorLine, answer.message);
    } else if (answer.paste === "fill") {
      formEdited();
      showError("");
    }
    return answer.paste;
  };
  for (const entry of [lengthEntry, widthEntry, heightEntry]) {
    entry.addEventListener("paste", (event) => {
      const text = event.clipboardData.getData("text/plain");
      if (module) {
        if (paste(text, true) !== "typed") event.preventDefault();
        return;
      }
      // Before the module: the paste waits for it, and one number then goes where it would have.
      event.preventDefault();
      const [from, to] = [entry.selectionStart, entry.selectionEnd];
      whenCalculator(() => {
        if (paste(text, true) !== "typed") return;
        entry.setRangeText(text, from, to, "end");
        entry.dispatchEvent(new Event("input", { bubbles: true }));
      });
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
    whenCalculator(() => paste(text, false));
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
    if (copying.html) event.clipboardData.setData("text/html", copying.html);
    event.preventDefault();
  });
  // Puts {text, html} on the clipboard with the browser's copy command: false where it refuses.
  function copyText(what) {
    copying = what;
    try {
      return document.execCommand("copy");
    } catch (error) {
      return false;
    } finally {
      copying = null;
    }
  }
  $("copy").addEventListener("click", async () => {
    const description = describe();
    if (description === null) return;
    const copied = copyText(description);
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
            className: "visually-hidden", textContent: ` (${texts.belowSpoken})`,
          }));
        }
        if (row.chosen && column === 0) {
          td.append(Object.assign(document.createElement("span"), {
            className: "visually-hidden", textContent: ` (${texts.chosenSpoken})`,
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
  $("print").addEventListener("click", () => window.print());

  // --- Shown and taking typing; the module is compiled after the first paint, from its text in
  // the page, and the commands given meanwhile then run.
  document.documentElement.dataset.labelled = "true";
  window.tarnelFormReadyAt = performance.now();
  const startCalculator = async () => {
    try {
      const text = $("module");
      const script = Object.assign(document.createElement("script"), { textContent: text.textContent });
      document.head.append(script); // run at once: it defines TarnelModule
      script.remove();
      text.remove();
      // The module compiles on another thread while the language's numbers are looked up; a
      // browser without WebAssembly throws at once.
      const loading = TarnelModule();
      if (separator === null) {
        separator = numberFormatSeparator();
        separatorKnown();
      }
      module = await loading;
    } catch (error) {
      fail(error);
      return;
    }
    tellSession();
    for (const action of waiting.splice(0)) action();
    document.documentElement.dataset.ready = "true";
    window.tarnelReadyAt = performance.now();
  };
  // After a frame, so after the paint; the timer for a page opened in the background, which paints
  // nothing until shown.
  let started = false;
  const startOnce = () => {
    if (started) return;
    started = true;
    startCalculator();
  };
  requestAnimationFrame(() => setTimeout(startOnce));
  setTimeout(startOnce, 200);
})();
