/*
 * Looks each key up in the shared settings object at every call, and starts the kit.
 */
#include "publisher_kit/novari_app.h"

#include "publisher_kit/novari.h"
#include "publisher_kit/novari_remote_settings.h"

const std::string& NovariApp::APP_KEY_IOS() { return NovariRemoteSettings::Instance().appKeyIos; }
const std::string& NovariApp::APP_KEY_ANDROID() {
  return NovariRemoteSettings::Instance().appKeyAndroid;
}
const std::string& NovariApp::APP_SECRET_IOS() {
  return NovariRemoteSettings::Instance().appSecretIos;
}
const std::string& NovariApp::APP_SECRET_ANDROID() {
  return NovariRemoteSettings::Instance().appSecretAndroid;
}

void NovariApp::init() {
  // The constructor already fills attributionApiKey from the settings; the advert unit ids stay
  // empty.
  NovariConfig config;
  config.appKey = APP_KEY_ANDROID();
  Novari::init(config);
}
