// The delivery room, its gift box and the appliance models that deliveries bring.
#pragma once

namespace content {

inline constexpr const char* CONTENT_ROOM_TEMPLATE = "ContentRoom";
inline constexpr const char* GIFT_BOX_TEMPLATE = "GiftBox";

void RegisterDeliveryTemplates();

}  // namespace content
