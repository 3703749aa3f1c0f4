#pragma once
// The platform interfaces under the DXGI window and the Direct3D 11 back-ends:
// Win32, DXGI, Direct3D 11 and the HLSL compiler. Windows builds use the system's
// own headers; other hosts get the recording stand-in of d3d11_host/, which
// declares the same names for exactly the calls the back-ends make, so the
// back-ends build and are tested everywhere.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <versionhelpers.h>
#include <d3d11.h>
#include <d3dcompiler.h>
#include <dxgi1_5.h>
#else
#include "yarro/backends/d3d11_host/host_win32.h"
#include "yarro/backends/d3d11_host/host_dxgi.h"
#include "yarro/backends/d3d11_host/host_d3d11.h"
#endif
