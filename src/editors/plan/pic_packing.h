#pragma once

#include <vector>

namespace pk {

// The combination overview's layout: pictures packed first fit, top to
// bottom and left to right, into a grid of 10-pixel squares. It knows only
// sizes and squares, so the window and the tests share it.
class TPicPacking {
public:
    static constexpr int Square = 10;

    // One placed picture: its rectangle of squares, both ends included.
    struct TPicAgent {
        int Br1 = 0, Br2 = 0, Bc1 = 0, Bc2 = 0;
        bool Live = false;

        int X1() const { return Square * Bc1; }
        int X2() const { return Square * Bc2 + Square - 1; }
        int Y1() const { return Square * Br1; }
        int Y2() const { return Square * Br2 + Square - 1; }
        int Width() const { return X2() - X1() + 1; }
        int Height() const { return Y2() - Y1() + 1; }
    };

    // Columns 0, 1, … until the last one reaches the box's client width.
    explicit TPicPacking(int clientWidth);

    int ColCount() const { return FCols; }
    int RowCount() const { return FRows; }
    // Rows × 10 + 10 when there are rows: how far the box scrolls.
    int ScrollHeight() const { return FRows > 0 ? Square * FRows + Square : 0; }

    // Places a picture w squares wide and h high in the first free rectangle
    // and answers its agent's number. A picture wider than the grid first
    // widens it, so no rectangle ever reaches past the last column.
    int Place(int w, int h);
    // Frees the agent's squares for later placements; the others stay.
    void Remove(int agent);

    const TPicAgent &Agent(int agent) const { return FAgents.at(std::size_t(agent)); }
    int AgentCount() const { return int(FAgents.size()); }
    // The agent on the square, -1 for a free one or one outside the grid.
    int AgentAt(int br, int bc) const;
    // The live agents with a square in the pixel area, in order of first
    // square met (rows top to bottom, columns left to right).
    std::vector<int> AgentsIn(int x, int y, int width, int height) const;

private:
    void AddRow();
    void AddColumn();
    bool Fits(int r, int c, int w, int h) const;
    int &At(int r, int c) { return FGes[std::size_t(r) * std::size_t(FCols) + std::size_t(c)]; }
    int At(int r, int c) const { return FGes[std::size_t(r) * std::size_t(FCols) + std::size_t(c)]; }

    int FCols = 0;
    int FRows = 0;
    // Row-major, the agent on each square or -1.
    std::vector<int> FGes;
    // Free squares per row: rows without any are passed over at once.
    std::vector<int> FRowVacant;
    std::vector<TPicAgent> FAgents;
};

} // namespace pk
