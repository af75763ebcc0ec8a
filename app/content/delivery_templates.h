// The delivery room, its gift box and the appliance models that deliveries bring.
#pragma once

namespace content {

inline constexpr const char* CONTENT_ROOM_TEMPLATE = "ContentRoom";
inline constexpr const char* GIFT_BOX_TEMPLATE = "GiftBox";

void RegisterDeliveryTemplates();
// Builds the gift boxes and appliance models of every delivery now (with the scene), so no
// delivery builds a template mid-game.
void PrepareDeliveryTemplates();

}  // namespace content
