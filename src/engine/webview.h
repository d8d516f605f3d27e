// A stand-in for a web view over part of the screen. A desktop build has no
// embedded browser: the first address is opened in the system browser and
// the view's area shows a plain panel saying so. The address listener sees
// every address before it loads and can refuse it; addresses that a page
// goes on to load are fed in through navigateWebPopup (tests do this for the
// addresses a real view would load).
//
// One web view at a time; showing a second one replaces the first.
#pragma once

#include <functional>
#include <string>

namespace eng {

// Return true to let the address load, false to refuse it.
using UrlRequestListener = std::function<bool(const std::string& url)>;

void showWebPopup(double x, double y, double w, double h, const std::string& url,
                  UrlRequestListener listener = nullptr);
// Closes the web view, if one is shown.
void cancelWebPopup();
bool webPopupOpen();
// The last address the view loaded ("" when none).
std::string webPopupAddress();
// The page in the view goes to an address: the listener decides, and the
// address loads when it allows it. False when refused or no view is open.
bool navigateWebPopup(const std::string& url);

}  // namespace eng
