#include "widgets/board/board_file.h"

#include <gtest/gtest.h>
