// The customers' templates: simple block figures assembled by the male and female builders of
// the "CustomerDirector" template from part templates (body, head, faces, hair, clothes,
// moustache, hands), one template per part in the TemplateRegistry.
//
// The director template is meant to be placed in the game scene; its builders point at the
// registered part templates, so register them all (RegisterCustomerTemplates) first. The
// customer's order bubble is the UI's "RecipeEmoji" template when the UI has registered it.
#pragma once

#include <memory>

namespace platform {
class GameObject;
}

namespace content {

inline constexpr const char* CUSTOMER_DIRECTOR_TEMPLATE = "CustomerDirector";

std::unique_ptr<platform::GameObject> BuildCustomerDirectorTemplate();
void RegisterCustomerTemplates();

}  // namespace content
