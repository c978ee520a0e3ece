#pragma once

// What the dialog templates share.

#define IDC_STATIC (-1)

#define MODAL_DIALOG DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU

// A read-only edit is no tab stop, so that the focus starts where there is something to enter.
#define SHOWN_EDIT ES_READONLY | ES_AUTOHSCROLL | NOT WS_TABSTOP
#define HINT_EDIT ES_READONLY | ES_MULTILINE | WS_VSCROLL | NOT WS_TABSTOP
#define PASSWORD_EDIT ES_PASSWORD | ES_AUTOHSCROLL

#define SORTED_LIST LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL
// A list that only shows, with nothing to choose, is no tab stop either.
#define SHOWN_LIST SORTED_LIST | LBS_NOSEL | NOT WS_TABSTOP
#define CHOICE_LIST SORTED_LIST | LBS_EXTENDEDSEL | WS_TABSTOP
#define DROP_DOWN_LIST CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
