#include "scenes/Logo.h"

#include "ui/Kit.h"

engine::GameObject& buildLogo(engine::GameObject& parent, engine::Vec3 at, float scale) {
    engine::GameObject& logo = kit::child(parent, "Logo", at);
    logo.localScale = {scale, scale};
    // The badge sits above the title and a little behind it, so the words overlap its rim.
    kit::panel(logo, "Emblem", "logo_emblem", {560, 460}, {0, 110});
    // The brand name reads the same in every language, so it is never localized.
    engine::GameObject& title = kit::child(logo, "Title", {0, -170});
    // The ring and the shadow do not follow the object's scale, so they are sized here.
    kit::text(title, "Puddle Panic", 136, {1000, 190},
              kit::TextStyle()
                  .shadowed(palette::withAlpha(palette::skyShadow, 0.45f), {0, -14 * scale})
                  .outlined(11 * scale));
    return logo;
}
