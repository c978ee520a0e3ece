#pragma once

#include <windows.h>

#include <string>

class Tessivar;

// Runs a command of the trainer band on a category, once the user has confirmed it where it asks.
// The command of a menu button shows its menu, and runs the choice. One command runs at a time in
// the process: while one runs, any other only tells the user which one that is.
void RunTrainerCommand(int command, Tessivar& tools, HWND bar, const std::string& category);
