#pragma once

// Texts that several of the add-in's dialogs and messages share.

inline constexpr char kMessageCaption[] = "Web Content Filter";
inline constexpr char kCannotWriteMessage[] = "Cannot write to the file.";
inline constexpr char kMakerAddress[] = "http://www.veltrane.example";
