#pragma once
// The balance table as a picture: race time against taps a second, one line per race, won points filled.
#include <string>
#include <vector>

namespace balance {

struct PlotPoint {
    int rate;
    bool won;
    float raceSeconds;
    float timeLeft;
};

struct PlotSeries {
    std::string label;
    std::vector<PlotPoint> points;
};

// Writes a PNG; false when the file cannot be written.
bool WritePlot(const std::string& file, const std::vector<PlotSeries>& series, int maxRate);

}  // namespace balance
