// The desktop stand-ins of the handheld's extras.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "video/video.h"

namespace {

#ifndef KESTROVAN_HANDHELD
TEST(DesktopPlatform, RunsNoModuleCommandAndHasAStandInPad)
{
	EXPECT_EQ(-1, PlatformLoadKernelModule());
	// Capture starts after the module call, so the empty-output check covers InitMmuHack alone.
	testing::internal::CaptureStderr();
	EXPECT_EQ(0, InitMmuHack());
	EXPECT_EQ("", testing::internal::GetCapturedStderr());
	EXPECT_EQ(PointerMouse, PlatformPointerDevice());

	const volatile uint16_t *block = PlatformMapRegisters();
	ASSERT_NE(nullptr, block);
	// Active low: with nothing held every pad bit reads 1.
	PlatformSetPadOverride(0);
	PlatformRefreshRegisters();
	// The register constants are byte offsets, halved here to index 16-bit words.
	EXPECT_EQ(0xFFFF, block[PadRegisterDpad / 2]);
	EXPECT_EQ(0xFF00, block[PadRegisterButtons / 2] & 0xFF00);
	EXPECT_EQ(0xFFFF, block[PadRegisterExtra / 2]);
	// One held bit for each register: bit 2 clears 0x0004 of the first, bit 13 clears 0x2000 of
	// the second, and bit 23 lands on bit 7 of the third, clearing 0x0080.
	PlatformSetPadOverride(1u << 2 | 1u << 13 | 1u << 23);
	PlatformRefreshRegisters();
	EXPECT_EQ(0xFFFB, block[PadRegisterDpad / 2]);
	// Only the high byte is compared; the low byte is left open.
	EXPECT_EQ(0xDF00, block[PadRegisterButtons / 2] & 0xFF00);
	EXPECT_EQ(0xFF7F, block[PadRegisterExtra / 2]);
	PlatformClearPadOverride();
}
#endif

} // namespace
