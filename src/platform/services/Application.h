#pragma once
// What the game asks of the application around it: the platform it runs on, its version,
// opening an address in the user's browser or store, quitting and the frame-rate target.

#include <functional>
#include <string>
#include <string_view>

namespace bt {

enum class AppPlatform { Desktop, Phone };  // Phone: any touch-first phone or tablet

class Application {
  public:
    // --- platform
    [[nodiscard]] static AppPlatform Platform();
    // Tests of mobile-only paths, and the browser host: a browser that reports touch points,
    // or that a touch arrives in, is a phone, whatever it says of itself.
    static void SetPlatform(AppPlatform platform);
    [[nodiscard]] static bool IsMobilePlatform();
    [[nodiscard]] static std::string_view Version();

    // --- addresses
    // Opens an http, https or market address. The address is checked first and handed to
    // the opener as one argument, never through a shell; a rejected one is logged and
    // dropped. Headless or without a display nothing is started, but the address is still
    // recorded. Returns whether the address was accepted.
    static bool OpenURL(std::string_view url);
    [[nodiscard]] static const std::string& LastOpenedURL();
    [[nodiscard]] static bool IsAcceptableURL(std::string_view url);
    // Replaces how an accepted address is opened (default: xdg-open); returns whether it
    // started. Tests install one to see what would have been opened.
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener);    // empty restores the default
    [[nodiscard]] static int OpenerCalls();  // times the opener was asked to start something

    // --- host
    static void SetHeadless(bool headless);
    [[nodiscard]] static bool IsHeadless();
    static void Quit();  // the host ends the loop at the end of the frame
    [[nodiscard]] static bool QuitRequested();
    static void ClearQuitRequest();
    [[nodiscard]] static int TargetFrameRate();  // -1: the platform's default
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace bt
