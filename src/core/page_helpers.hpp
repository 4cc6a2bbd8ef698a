// The page-side helpers of hostApi over the host's core defaults, part of the core bridge's script.
#pragma once
#include <string>

namespace pelverin {

/**
 * Adds app, event, image, menu, path, resource, webview and window members to the api object of the core
 * bridge's script, and the hidden window.__hostApiDeliver through which the host hands events to listeners.
 */
std::string pageHelpersScript();

}  // namespace pelverin
