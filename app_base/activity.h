// The host activity's class path and the static methods the game calls on it.
#pragma once

// Class path of the host activity, as the method look-ups name it.
extern const char* const AppActivityClassName;

// "popup1" ()V: the exit prompt. "ShareImageAndroidJNI" (Ljava/lang/String;)V: share a
// picture given by its bare file name in the writable directory.
inline constexpr const char* kExitPromptMethod = "popup1";
inline constexpr const char* kExitPromptSignature = "()V";
inline constexpr const char* kShareImageMethod = "ShareImageAndroidJNI";
inline constexpr const char* kShareImageSignature = "(Ljava/lang/String;)V";
inline constexpr const char* kScreenshotFile = "ScreenShot.png";
