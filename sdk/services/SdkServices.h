#pragma once
// The SDK's user-facing services in one include: force update, the connection check, the
// feedback report and the overlay that shows their panels.
#include "sdk/services/BannerWhiteSpaceHandler.h"
#include "sdk/services/FeedbackReportController.h"
#include "sdk/services/ForceUpdateController.h"
#include "sdk/services/InternetConnectionController.h"
#include "sdk/services/MRECAdsController.h"
#include "sdk/services/SdkOverlayPrefabs.h"
#include "sdk/services/ZandorSDKUIManager.h"
