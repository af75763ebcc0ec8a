/*
 * Resolves the physics body and the rectangle transforms lazily: each method answers from its
 * handle while that holds a target, and otherwise runs a component search and stores the outcome.
 */
#include "foundation/util/base_object.h"

#include "platform/scene/game_object.h"

platform::Rigidbody* ExtendedComponent::CachedRigidbody() {
  if (platform::Rigidbody* cached = _cachedRigidbody.Get()) return cached;
  platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
  if (!body) body = GetComponentInChildren<platform::Rigidbody>(true);
  if (!body) body = GetComponentInParent<platform::Rigidbody>(true);
  // A failed search stores null, which does not count as a hit, so the next call searches again.
  _cachedRigidbody = body;
  return body;
}

platform::RectTransform* ExtendedComponent::RectTransform() {
  if (!_rectTransform) _rectTransform = GetComponent<platform::RectTransform>();
  return _rectTransform.Get();
}

platform::RectTransform* BaseUIObject::CachedRectTransform() {
  if (!_cachedRectTransform) _cachedRectTransform = GetComponent<platform::RectTransform>();
  return _cachedRectTransform.Get();
}
