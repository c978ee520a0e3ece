#pragma once

#include <string>

// Texts that several of the add-in's dialogs and messages share.

inline constexpr char kMessageCaption[] = "Web Content Filter";
inline constexpr char kCannotWriteMessage[] = "Cannot write to the file.";
inline constexpr char kMakerAddress[] = "http://www.veltrane.example";

inline std::string MissingContentMessage() {
  return "An important file for Veltrane's Content Filter is missing.  It may be intentionally "
         "removed so to disable Veltrane's Content Filter.  Please download and install Veltrane's "
         "Content Filter again from " +
         std::string(kMakerAddress) + ".";
}
