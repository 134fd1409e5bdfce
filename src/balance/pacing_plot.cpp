/*
 * Draws a simulation report as SVG text on a stream: background and title first, then the grid
 * with its labels, a mark for each opened cave and last the income curve, so that later parts lie
 * over earlier ones. One Axes value, built from the run's length and its highest income, places
 * the grid, the marks and the curve, which keeps them in line with each other.
 */
#include "balance/pacing_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace cavetap {
namespace {

// In pixels; the margins leave a plot area of 840 by 420.
constexpr double kWidth = 960, kHeight = 540;
constexpr double kLeft = 90, kRight = 30, kTop = 56, kBottom = 64;

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The title lands in element text, not in an attribute, so quotes need no escape.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// Play time on a logarithmic axis from one minute to the end of the run.
struct Axes {
  // The hours are plain values, while the decades are already base-10 logarithms.
  double firstHour, lastHour, lowDecade, highDecade;
  // Times before firstHour land on the left edge. In a run of 100 minutes, minute 10 is halfway in
  // the logarithm, so x = 90 + 420 = 510.
  double X(double hours) const {
    const double at = std::log10(std::max(hours, firstHour));
    return kLeft + (at - std::log10(firstHour)) / (std::log10(lastHour) - std::log10(firstHour)) *
                       (kWidth - kLeft - kRight);
  }
  // SVG's y grows downwards, hence the subtraction. With highDecade 4, an income of 100 sits at
  // 476 - 210 = 266; anything below 1 stays on the bottom line, which also keeps 0 out of the
  // logarithm.
  double Y(double perSecond) const {
    const double at = std::log10(std::max(perSecond, 1.0));
    return kHeight - kBottom - (at - lowDecade) / (highDecade - lowDecade) * (kHeight - kTop - kBottom);
  }
};

std::string TimeLabel(double hours) {
  // Rounded rather than cut, since a product such as 10.0 / 60 * 60 may fall just short of the
  // whole number.
  if (hours < 1) return std::to_string(static_cast<int>(std::lround(hours * 60))) + " min";
  return std::to_string(static_cast<long long>(std::llround(hours))) + " h";
}

std::string PowerLabel(int decade) {
  if (decade == 0) return "1";
  if (decade < 3) return decade == 1 ? "10" : "100";
  return "1e" + std::to_string(decade);
}

}  // namespace

void WritePacingSvg(const SimulationReport& report, const std::string& title, std::ostream& out) {
  // At least two minutes, because a run ending at firstHour would make X divide by zero.
  const double lastHour = std::max(report.simulatedHours, 2.0 / 60);
  // Starting from 10 keeps highDecade at 1 or more, so Y has a height to divide by even when there
  // was no income.
  double highest = 10;
  for (const SimulationSample& row : report.minutes) highest = std::max(highest, static_cast<double>(row.goldPerSecond));
  const Axes axes{1.0 / 60, lastHour, 0, std::ceil(std::log10(highest))};

  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  out << "<rect width=\"100%\" height=\"100%\" fill=\"#1d1812\"/>\n";
  out << "<text x=\"" << kLeft << "\" y=\"32\" fill=\"#f8ef00\" font-size=\"18\" font-weight=\"bold\">"
      << "Gold per second over play time (" << Escape(title) << ")</text>\n";

  // The grid: a line per power of ten of gold, and at each round stretch of play time.
  for (int decade = static_cast<int>(axes.lowDecade); decade <= static_cast<int>(axes.highDecade); ++decade) {
    const double y = axes.Y(std::pow(10.0, decade));
    out << "<line x1=\"" << kLeft << "\" y1=\"" << Fixed(y) << "\" x2=\"" << kWidth - kRight << "\" y2=\"" << Fixed(y)
        << "\" stroke=\"#3a3125\"/>\n";
    // With more than 8 decades only every other line is labelled, which keeps the labels apart.
    if (decade % 2 == 0 || axes.highDecade <= 8) {
      out << "<text x=\"" << kLeft - 8 << "\" y=\"" << Fixed(y + 4) << "\" fill=\"#c8b89a\" text-anchor=\"end\">"
          << PowerLabel(decade) << "</text>\n";
    }
  }
  for (double hours : {1.0 / 60, 10.0 / 60, 1.0, 10.0, 100.0, 1000.0, 10000.0}) {
    // The list rises, so the first mark past the end closes the loop; the small tolerance keeps a
    // mark that falls exactly on the end.
    if (hours > lastHour * 1.0001) break;
    const double x = axes.X(hours);
    out << "<line x1=\"" << Fixed(x) << "\" y1=\"" << kTop << "\" x2=\"" << Fixed(x) << "\" y2=\"" << kHeight - kBottom
        << "\" stroke=\"#3a3125\"/>\n";
    out << "<text x=\"" << Fixed(x) << "\" y=\"" << kHeight - kBottom + 20 << "\" fill=\"#c8b89a\" text-anchor=\"middle\">"
        << TimeLabel(hours) << "</text>\n";
  }
  out << "<text x=\"" << (kLeft + kWidth - kRight) / 2 << "\" y=\"" << kHeight - 18
      << "\" fill=\"#c8b89a\" text-anchor=\"middle\">play time (log scale)</text>\n";
  out << "<text x=\"22\" y=\"" << (kTop + kHeight - kBottom) / 2 << "\" fill=\"#c8b89a\" text-anchor=\"middle\" "
      << "transform=\"rotate(-90 22 " << (kTop + kHeight - kBottom) / 2 << ")\">gold per second (log scale)</text>\n";

  // A mark where each cave opened.
  for (int cave = 0; cave < kStageCount; ++cave) {
    // A cave that never opened holds no time and gets no mark.
    if (!report.caveSeconds[cave]) continue;
    const double x = axes.X(*report.caveSeconds[cave] / 3600);
    out << "<line x1=\"" << Fixed(x) << "\" y1=\"" << kTop << "\" x2=\"" << Fixed(x) << "\" y2=\"" << kHeight - kBottom
        << "\" stroke=\"#65f800\" stroke-dasharray=\"4 4\" opacity=\"0.7\"/>\n";
    // Near the right edge the label goes to the left of its mark.
    const bool left = x > kWidth - kRight - 50;
    // Odd and even caves take two different heights, so the labels of neighbouring marks overlap
    // less.
    out << "<text x=\"" << Fixed(left ? x - 3 : x + 3) << "\" y=\"" << kTop + 14 + (cave % 2) * 14
        << "\" fill=\"#65f800\"" << (left ? " text-anchor=\"end\"" : "") << ">cave " << cave + 1 << "</text>\n";
  }

  out << "<polyline fill=\"none\" stroke=\"#ffb000\" stroke-width=\"2\" points=\"";
  bool first = true;
  double lastX = 0;
  for (const SimulationSample& row : report.minutes) {
    // Minutes without income are left out, so the curve starts at the first one that earns.
    if (row.goldPerSecond <= 0) continue;
    // Late minutes crowd together on the logarithmic axis: one point per half pixel is enough.
    const double x = axes.X(static_cast<double>(row.minute) / 60);
    // The distance is taken from the last point written, not the last row, so small steps add up
    // until they reach half a pixel.
    if (!first && x < lastX + 0.5) continue;
    out << (first ? "" : " ") << Fixed(x) << ',' << Fixed(axes.Y(static_cast<double>(row.goldPerSecond)));
    first = false;
    lastX = x;
  }
  out << "\"/>\n</svg>\n";
}

}  // namespace cavetap
