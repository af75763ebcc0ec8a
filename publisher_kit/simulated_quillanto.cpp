/*
 * Runs a pretend advert network on countdown timers that only Tick() moves. A kind goes from
 * loading to loaded to showing: the Load calls arm a slot, TickLoad() completes it, and the Show
 * calls consume it. One _showing string serves both kinds, so an interstitial and a rewarded
 * advert are never on screen together. Listener callbacks run synchronously, inside Tick() or the
 * Show call itself.
 */
#include "publisher_kit/simulated_quillanto.h"

#include "platform/storage/json.h"

void SimulatedQuillanto::Start(const nlohmann::json&) {
  if (_starting || _started) return;
  _starting = true;
  _startLeft = _settings.startSeconds;
}

// An advert already on screen is not cut short, because its state lives in _showing and not in the
// slots. Turning no-fill off again loads nothing until the next Load call.
void SimulatedQuillanto::SetNoFill(bool noFill) {
  _settings.noFill = noFill;
  if (!noFill) return;
  _interstitial = Slot{};
  _rewarded = Slot{};
}

// May be called before the start has finished; the countdown then waits, since Tick() reaches
// TickLoad() only once started.
void SimulatedQuillanto::LoadInterstitial() {
  if (_interstitial.loaded || _interstitial.loading) return;
  _interstitial.loading = true;
  _interstitial.loadLeft = _settings.loadSeconds;
}

void SimulatedQuillanto::LoadRewarded() {
  if (_rewarded.loaded || _rewarded.loading) return;
  _rewarded.loading = true;
  _rewarded.loadLeft = _settings.loadSeconds;
}

void SimulatedQuillanto::ShowInterstitial(const std::string& place) {
  if (!_interstitial.loaded || !_showing.empty()) return;
  _interstitial.loaded = false;
  _showing = "i";
  _showingPlace = place;
  _showLeft = _settings.showSeconds;
  if (_listener.onInterstitialShown) _listener.onInterstitialShown(Impression());
}

// Unlike the interstitial, a refusal is reported to the listener, with the same "not loaded" text
// when another advert is on screen.
void SimulatedQuillanto::ShowRewarded(const std::string& place) {
  if (!_rewarded.loaded || !_showing.empty()) {
    if (_listener.onRewardedFailedToPlay) _listener.onRewardedFailedToPlay("not loaded");
    return;
  }
  _rewarded.loaded = false;
  _showing = "r";
  _showingPlace = place;
  _showLeft = _settings.showSeconds;
}

std::string SimulatedQuillanto::Impression() const {
  return platform::ToJsonText(
      nlohmann::json{{"cpm", _settings.cpm}, {"appId", "desktop"}, {"placeId", _showingPlace}});
}

void SimulatedQuillanto::TickLoad(Slot& slot, float delta) {
  if (!slot.loading) return;
  if (_settings.noFill) {
    slot.loading = false;  // no fill: the request ends without an advert
    return;
  }
  slot.loadLeft -= delta;
  if (slot.loadLeft > 0) return;
  slot.loading = false;
  slot.loaded = true;
}

void SimulatedQuillanto::Tick(float unscaledDelta) {
  // Negative and NaN deltas count as 0, so a countdown never grows.
  const float delta = unscaledDelta > 0 ? unscaledDelta : 0;
  if (_starting) {
    _startLeft -= delta;
    if (_startLeft <= 0) {
      _starting = false;
      _started = true;
      if (_listener.onStarted) _listener.onStarted();
    }
  }
  if (!_started) return;
  TickLoad(_interstitial, delta);
  TickLoad(_rewarded, delta);
  if (_showing.empty()) return;
  _showLeft -= delta;
  if (_showLeft > 0) return;
  // The kind is copied and _showing cleared first, so Showing() is already empty inside the
  // closing callbacks. _showingPlace is cleared last because Impression() still reads it for the
  // reward.
  const std::string kind = _showing;
  _showing.clear();
  if (kind == "i") {
    if (_listener.onInterstitialDismissed) _listener.onInterstitialDismissed();
  } else {
    if (_settings.grantReward && _listener.onRewardGranted) _listener.onRewardGranted(Impression());
    if (_listener.onRewardedClosed) _listener.onRewardedClosed();
  }
  _showingPlace.clear();
}
