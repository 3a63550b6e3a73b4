#pragma once

namespace setup {

// The bootstrap's own numbered pictures.
class SetupPictures {
public:
    enum : int {
        SplashBackground = 300, // the splash window, 6000 x 3600 twips
    };
    static constexpr int splashWidth = 6000;
    static constexpr int splashHeight = 3600;

    // Defines the painters; safe to call more than once.
    static void registerAll();
};

} // namespace setup
