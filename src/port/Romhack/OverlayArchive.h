#pragma once
// Which of the loaded archives is a romhack overlay: an archive file carrying the
// game configuration "assets/aGameConfig". A loose mod folder carrying one is none (the
// mod manager neither checks which port version wrote it, nor keeps the romhack's saves
// apart, nor counts it against a second overlay), nor is a language pack, which brings
// a language's assets only. Neither reconfigures the game nor re-points its assets.
namespace Corran {
class Archive;
}

enum class OverlayStanding {
    Overlay,
    // No game configuration: a plain mod or the base game.
    NoConfiguration,
    // A game configuration in a loose folder below "mods/".
    ModFolder,
    // A game configuration in a language pack.
    LanguagePack,
};

OverlayStanding OverlayArchive_Standing(Corran::Archive& archive);
