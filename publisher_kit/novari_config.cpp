/*
 * Takes the attribution key from the shared settings at each construction.
 */
#include "publisher_kit/novari_config.h"

#include "publisher_kit/novari_remote_settings.h"

NovariConfig::NovariConfig()
    : attributionApiKey(NovariRemoteSettings::Instance().attributionApiKey) {}
