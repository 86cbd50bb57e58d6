// The test of every table of dialogues (dialogue.hpp).
#include "dialogue.hpp"

TEST_P(Dialogue, WritesExactlyTheseBytes)
{
    const DialogueCase &dialogue = std::get<1>(GetParam());
    expect_dialogue(program_path(std::get<0>(GetParam()).name), dialogue.input, dialogue.output);
}
