#include "commands.h"

namespace pkcli {

const std::vector<Command> &commands()
{
    static const std::vector<Command> all = {
    };
    return all;
}

} // namespace pkcli
