#pragma once
#include "content/SettingsDialog.h"

namespace content {

/// The settings dialog's "Display", "Controls" and "Touch" pages, run by one
/// AccessibilitySettingsScript on the dialog.
void buildAccessibilityPages(platform::Scene& scene, SettingsDialog& dialog);

}  // namespace content
