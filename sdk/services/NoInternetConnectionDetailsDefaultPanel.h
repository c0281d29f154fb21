#pragma once
#include "engine/core/Object.h"
#include "sdk/services/NoInternetDetailBaseClass.h"

namespace engine {
class Text;
}

namespace Zandor {

/// The built-in no-internet card: a title, a description and the continue button in the
/// panel's green (usable) and grey-blue (waiting) colours. Main thread only.
class NoInternetConnectionDetailsDefaultPanel final : public NoInternetDetailBaseClass {
 public:
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> descriptionText;

  /// Sets the continue button's normal and disabled colours.
  void OnCreate() override;
};

/// The base behaviour alone, for a game's own no-internet template.
class NoInternetDetailsCustomPanel final : public NoInternetDetailBaseClass {};

}  // namespace Zandor
