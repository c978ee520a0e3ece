#pragma once

// Texts that several of the add-in's message boxes share.

inline constexpr char kMessageCaption[] = "Web Content Filter";
inline constexpr char kCannotWriteMessage[] = "Cannot write to the file.";
