#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "sdk/services/ZandorSDKUIPanel.h"

namespace engine {
class Button;
class Dropdown;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace Zandor {

/// The feedback form: a category menu, a message field and a send button; after sending it
/// shows a "sent" view until closed. An invalid field (no category, or an empty message) shakes
/// the send button and flashes the field's background. Main thread only.
class FeedbackReportPanel final : public ZandorSDKUIPanel {
 public:
  static constexpr const char* DefaultCategoryText = "Select issue";
  static constexpr float AnimationDurationShort = 0.1f;
  static constexpr float AnimationDurationMedium = 0.2f;
  static constexpr float LerpDuration = 0.5f;
  static constexpr float FullAlpha = 1.0f;
  static constexpr float ShakeAngle = 15.0f;
  /// Longest message the field takes, in characters.
  static constexpr int MessageCharacterLimit = 1000;

  engine::Ref<engine::Text> categoryText;
  engine::Ref<engine::InputField> messageInputField;
  engine::Ref<engine::Dropdown> categoryMenu;
  engine::Ref<engine::GameObject> sentView;
  engine::Ref<engine::GameObject> sendView;
  engine::Ref<engine::Button> sendButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> sentCloseButton;
  engine::Ref<engine::Image> categoryMenuBackground;
  engine::Ref<engine::Image> messageFieldBackground;
  engine::Color defaultViewBackgroundColor{0.9f, 0.92f, 0.95f, 1.0f};
  engine::Color failViewBackgroundColor{0.96f, 0.45f, 0.42f, 1.0f};

  const char* PanelTypeName() const override { return "FeedbackReportPanel"; }
  /// Wires the controls, resets the form and hides it.
  void Initialize() override;
  /// Resets the form whenever it is shown.
  void OnActivate() override;

  /// The send view with "Select issue", an empty message and default backgrounds.
  void ResetForm();
  /// Chooses a category as the menu does.
  void ChooseCategory(const std::string& category);
  /// The send button: validates, then sends or shakes and flashes.
  void OnSendPressed();
  /// The close buttons: hides the form and resets it.
  void OnClosePressed();

  /// The categories the menu offers.
  static const std::vector<std::string>& Categories();
  /// ease-out-quad and ease-in-out-quad.
  static float EaseOutQuad(float t);
  static float EaseInOutQuad(float t);

  /// Builds the panel's object under `parent` (the overlay's asset).
  static FeedbackReportPanel* Build(engine::Transform& parent);

 private:
  void Invalid(engine::Image* field);
  engine::Routine Shake();
  engine::Routine RotateTo(float degrees, float duration, float (*ease)(float));
  engine::Routine Flash(engine::Image* field);
  engine::Routine LerpColor(engine::Image* field, engine::Color to);
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace Zandor
