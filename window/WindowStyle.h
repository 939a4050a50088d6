#pragma once

namespace tarnel::window {

// Makes the application's style the desktop's own (or the one -style names) with one picture left
// out: the arrow of a menu bar's overflow button. Qt reads that arrow from a PNG as each menu bar
// is made, asking every image plugin first and so loading them all before the window is shown;
// this window's menus always fit its width, so the button never appears.
void InstallWindowStyle();

} // namespace tarnel::window
