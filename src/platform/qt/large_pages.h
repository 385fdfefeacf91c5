#pragma once

// Lets large point arrays be backed by the system's large pages where it offers them
// (transparent huge pages on Linux); elsewhere it does nothing.
void installLargePageAdvice();
