/*
 * Connects the continue button through the base class, then sets its two state colours; without a
 * button the colours are skipped.
 */
#include "sdk/services/NoInternetConnectionDetailsDefaultPanel.h"

#include "engine/ui/Button.h"

namespace Zandor {

void NoInternetConnectionDetailsDefaultPanel::OnCreate() {
  NoInternetDetailBaseClass::OnCreate();
  if (engine::Button* b = continueButton.get()) {
    b->normalColor = engine::Color(74 / 255.0f, 209 / 255.0f, 108 / 255.0f, 1.0f);
    b->disabledColor = engine::Color(130 / 255.0f, 153 / 255.0f, 188 / 255.0f, 1.0f);
  }
}

}  // namespace Zandor
