#pragma once

#include <string>
#include <vector>

#include "tests/browser/web.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/fresh_settings.h"
#include "tests/support/temp_folder.h"

// Each of these words is 5 to 3 for its side, so five of them make a page 93% or 7% bad.
inline const std::string kCasinoWords = "casino poker roulette blackjack jackpot";
inline const std::string kCigarWords = "cigar pipe nicotine ashtray snuff";
inline const std::string kGardenWords = "garden tomato compost seedling harvest";

inline const std::string kCasinoUrl = "http://casino.example/";
inline const std::string kCigarUrl = "http://cigar.example/";
inline const std::string kGardenUrl = "http://garden.example/";

// A category for which the garden words are good, and these are bad.
CSampleCategory SampleCategory(const std::string& name, const std::string& bad_words);

// What the filter finds on a machine: a settings file with the override off, a data folder whose
// content file holds Gambling and Tobacco, and a web with the three pages above.
struct CFilterData {
  CFilterData();

  static void SetSwitch(std::string_view name, bool on);
  static void SetList(const std::string& section, const CStringList& entries);

  CFreshSettings settings;
  CTempFolder folder;
  CWeb web;
};
