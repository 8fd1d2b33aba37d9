#include "audio_record/capture_program.h"

// The companion program that captures what the desktop plays for the keyboard's music light.
int main()
{
    return norvane::audio_record::CaptureProgram().run();
}
