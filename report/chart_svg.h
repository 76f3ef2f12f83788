// A laid-out chart as an SVG element, to stand inline in an HTML page or
// alone as an .svg file: shapes and texts only, no script, no style sheet,
// nothing fetched. `id` keeps the fill patterns of several charts in one
// page apart.
#pragma once

#include "report/bar_chart.h"

#include <string>

namespace formwick {

std::string chart_svg(const ChartGeometry& chart, const std::string& id);

} // namespace formwick
