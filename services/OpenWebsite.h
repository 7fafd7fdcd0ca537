#pragma once
// The credits page's website button: opens `url` in the desktop's browser. Only a plain web
// address (http or https, with a host, no spaces or control characters) is handed over; any
// other is refused with one log line saying why.
#include <string>

#include "engine/core/Component.h"

class OpenWebsite : public engine::Component {
  public:
    std::string url;  // a setting: the scene gives the default, the environment may override it

    // Bound to the button's click. Returns at once; nobody waits for the browser.
    void LoadWebsite();

    // Why `address` may not be opened, or empty when it may.
    static std::string whyRefused(const std::string& address);
};
