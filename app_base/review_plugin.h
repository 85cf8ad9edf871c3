// The review-prompt plug-in as the game calls it. Forwards to the ReviewService installed
// by the front end; nothing is read back. Main thread only.
#pragma once

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual void init(const char* config) = 0;
    virtual void show(bool force) = 0;
};

class ReviewPlugin {
public:
    static void setService(ReviewService* service);  // front end; not owned
    static void init(const char* config);
    static void show(bool force);
};
