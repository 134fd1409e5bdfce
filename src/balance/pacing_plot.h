// PacingPlot: the simulator's picture, an SVG file of our own making: gold per
// second over play time on a logarithmic scale, with a mark where each cave
// opened. The same report always gives the same bytes.
#pragma once

#include <iosfwd>
#include <string>

#include "balance/simulation.h"

namespace cavetap {

void WritePacingSvg(const SimulationReport& report, const std::string& title, std::ostream& out);

}  // namespace cavetap
