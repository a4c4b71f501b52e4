// The version banner and the usage text.
#include <cstdio>

#include "kestrovan/kestrovan.h"

// Writes the version banner and the command-line help to standard output, the help starting with
// the banner, and flushes after each so that the text is out before the program goes on.
void PrintVersionBanner()
{
	// The version text is joined to the format when compiling, so it must be a string literal, and
	// a percent sign in it would be read as a conversion.
	printf("Kestrovan V" KESTROVAN_VERSION_TEXT ", a real-time strategy engine.\n"
	       "Written by the Kestrovan developers.\n"
	       "Project pages: see the README of your copy.\n"
	       "Compile options %s",
	       CompileOptions.c_str());
	fflush(stdout);
}

void PrintUsage()
{
	PrintVersionBanner();
	// The banner's format ends without a newline, hence the two that lead here.
	printf("\n\nUsage: kestrovan [OPTIONS] [map.kvp|map.kvp.gz]\n"
	       "\t-c file.lua\tconfiguration start file (default kestrovan.lua)\n"
	       "\t-d datapath\tpath to kestrovan data\n"
	       "\t-e\t\tStart editor\n"
	       "\t-h\t\tHelp shows this page\n"
	       "\t-l\t\tDisable command log\n"
	       "\t-P port\t\tNetwork port to use\n"
	       "\t-n server\tNetwork server host preset\n"
	       "\t-L lag\t\tNetwork lag in # frames (default 10 = 333ms)\n"
	       "\t-U update\tNetwork update rate in # frames (default 5=6x per s)\n"
	       "\t-N name\t\tName of the player\n"
	       "\t-s sleep\tNumber of frames for the AI to sleep before it starts\n"
	       "\t-v mode\t\tVideo mode (0=default,1=640x480,2=800x600,\n"
	       "\t\t\t\t3=1024x768,4=1280x960,5=1600x1200)\n"
	       "\t-D\t\tVideo mode depth = pixel per point (for Win32/TNT)\n"
	       "\t-F\t\tFull screen video mode\n"
	       "\t-S\t\tSync speed (100 = 30 frames/s)\n"
	       "\t-W\t\tWindowed video mode\n"
	       "map is relative to KestrovanLibPath=datapath, use ./map for relative to cwd\n");
	fflush(stdout);
}
