#pragma once

// The system's declarations of the interfaces that a browser offers.

#include <windows.h>

#include <docobj.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <shlguid.h>
