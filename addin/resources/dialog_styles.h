#pragma once

// Styles that the dialog templates share.

#define MODAL_DIALOG DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU

// The hint is no tab stop, so that the focus starts in the password below it.
#define HINT_EDIT ES_MULTILINE | ES_READONLY | WS_VSCROLL | NOT WS_TABSTOP
#define PASSWORD_EDIT ES_PASSWORD | ES_AUTOHSCROLL

#define SORTED_LIST LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL
#define CHOICE_LIST SORTED_LIST | LBS_EXTENDEDSEL | WS_TABSTOP
